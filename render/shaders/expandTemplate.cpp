#include "render/shaders/expandTemplate.h"

#include "core/cExceptionBase.h"

#include <string>

namespace zemGraphics {

namespace {

using Text = std::u16string_view;
constexpr auto npos = Text::npos;

std::u16string widen(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

std::u16string units(const zemCore::cString& text) {
    return {text.wideChars(), std::size_t(text.length())};
}

// The text [first, last); empty when the range is empty or reversed.
Text slice(Text text, std::size_t first, std::size_t last) {
    if (first >= last || first >= text.size())
        return {};
    return text.substr(first, std::min(last, text.size()) - first);
}

// The position after a tag that starts at `position`, stepping over the
// CR LF that ends the tag's line; only the CR is looked at.
std::size_t pastTag(Text text, std::size_t position, std::size_t tagLength) {
    std::size_t after = position + tagLength;
    if (after < text.size() && text[after] == u'\r')
        after += 2;
    return std::min(after, text.size());
}

// The attribute ("[...]") that ends within the three units before `head`,
// or nothing.
Text attributeBefore(Text text, std::size_t head) {
    const std::size_t from = head >= 3 ? head - 3 : 0;
    if (slice(text, from, head).find(u']') == npos)
        return {};
    const std::size_t open = text.rfind(u'[', head);
    return open == npos ? Text{} : slice(text, open, head);
}

// The position of the brace that closes the function whose parameter list
// starts at `head`, or the end of the text when its braces do not balance.
std::size_t functionEnd(Text text, std::size_t head) {
    std::size_t depth = 0;
    for (std::size_t at = text.find(u'{', head); at < text.size(); ++at) {
        if (text[at] == u'{')
            ++depth;
        else if (text[at] == u'}' && --depth == 0)
            return at;
    }
    return text.size();
}

// The first `what` in [from, to), or npos.
std::size_t findWithin(Text text, Text what, std::size_t from, std::size_t to) {
    const std::size_t at = text.find(what, from);
    return at != npos && at + what.size() <= to ? at : npos;
}

[[noreturn]] void fail(std::u16string message, const zemCore::cString& name) {
    message += units(name);
    throw zemCore::cExceptionBase(zemCore::cString(message.c_str(), 0, std::int32_t(message.size())));
}

}  // namespace

zemCore::cString expandTemplate(const zemCore::cString& shaderTemplate, ShaderTemplateKind kind,
                                const zemCore::cString& insert, const zemCore::cString& name) {
    const std::u16string templateUnits = units(shaderTemplate);
    const std::u16string insertUnits = units(insert);
    const Text X = templateUnits;
    const Text I = insertUnits;
    const std::u16string crlf = u"\r\n";
    const std::u16string nameLine = u"//" + units(name) + crlf;

    const std::size_t forwardMarker = X.find(u"//FORWARD\r\n");
    if (forwardMarker == npos)
        return shaderTemplate;
    std::size_t forwardStart = I.find(u"<FORWARD>");
    if (forwardStart == npos)
        return shaderTemplate;
    forwardStart = pastTag(I, forwardStart, 9);
    const std::size_t forwardEnd = I.find(u"</FORWARD>", forwardStart);
    if (forwardEnd == npos)
        fail(u"</FORWARD> not found in ", name);

    std::u16string result(slice(X, 0, forwardMarker));
    result += crlf + nameLine;
    result += slice(I, forwardStart, forwardEnd);
    result += crlf + u"//FORWARD" + crlf;
    const bool noOutput = I.find(u"<NO_OUTPUT>") != npos;

    for (const std::string_view layout : {"LNT", "LN", "LT", "L", "LNTT", "LNC"}) {
        const std::u16string letters = widen(layout);
        std::u16string head = kind == ShaderTemplateKind::Pixel ? u"PixelOut Shader" + letters + u"("
                                                                : u"VertexOut" + letters + u" Shader" + letters + u"(";
        const std::u16string voidHead = u"void Shader" + letters + u"(";
        std::size_t headAt = X.find(head);
        if (headAt == npos) {
            head = voidHead;
            headAt = X.find(head);
        } else if (noOutput) {
            head = voidHead;
        }
        if (headAt == npos)
            fail(head + u" not found in ", name);

        std::u16string function = std::u16string(attributeBefore(X, headAt)) + head;
        const std::size_t body = X.find(u'(', headAt) + 1;
        // A marker belongs to its own function only: searching past its end
        // would cut the next function apart.
        const std::size_t bodyEnd = functionEnd(X, body);
        const std::size_t early = findWithin(X, u"//EARLY\r\n", body, bodyEnd);
        const std::size_t late = findWithin(X, u"//RETURN\r\n", body, bodyEnd);
        // A function without its "//RETURN" marker or closing line cannot be
        // cut into parts; taking the text to its end would splice in whatever
        // follows.
        if (late == npos)
            fail(u"//RETURN not found in predecessor to ", name);
        const std::size_t close = X.find(u"}\r\n", late);
        if (close == npos)
            fail(u"//RETURN not found in predecessor to ", name);
        const std::size_t end = close + 3;

        std::u16string open = u"<Shader" + letters + u">";
        std::u16string closing = u"</Shader" + letters + u">";
        std::size_t block = I.find(open);
        if (block == npos) {
            open = u"<Shader*>";
            closing = u"</Shader*>";
            block = I.find(open);
        }
        if (block == npos) {
            function += slice(X, body, end);
            result += function;
            continue;
        }
        function.insert(0, attributeBefore(I, block));
        const std::size_t blockStart = pastTag(I, block, open.size());
        const std::size_t blockEnd = I.find(closing, blockStart);
        if (blockEnd == npos)
            fail(closing + u" not found in ", name);

        const std::size_t earlyTag = findWithin(I, u"<EARLY>", blockStart, blockEnd);
        if (earlyTag == npos) {
            function += slice(X, body, late);
            function += nameLine;
            function += slice(I, blockStart, blockEnd);
        } else {
            if (early == npos)
                fail(u"//EARLY not found in predecessor to ", name);
            const std::size_t earlyStart = pastTag(I, earlyTag, 7);
            const std::size_t earlyEnd = findWithin(I, u"</EARLY>", earlyStart, blockEnd);
            if (earlyEnd == npos)
                fail(u"</EARLY> not found in ", name);
            const std::size_t lateStart = pastTag(I, earlyEnd, 8);
            function += slice(X, body, early);
            function += nameLine;
            function += slice(I, earlyStart, earlyEnd);
            function += slice(X, early, late);
            if (lateStart < blockEnd) {
                function += nameLine;
                function += slice(I, lateStart, blockEnd);
            }
        }
        if (noOutput)
            function += u"//RETURN" + crlf + u"}" + crlf;
        else
            function += slice(X, late, end);
        result += function;
    }
    return zemCore::cString(result.c_str(), 0, std::int32_t(result.size()));
}

}  // namespace zemGraphics
