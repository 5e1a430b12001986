/*
 * Keeps the data of a custom GPU program: shader texts, compile messages, named arguments and
 * texture bindings. Changing the pixel or vertex text drops the compiled program held as context
 * object, while arguments and textures change without touching it. Arguments must be added before
 * they can be fetched, and both steps go through one lookup that ignores case.
 */
#include "scene/nodes/cShaderProgram.h"

#include "core/cExceptionBase.h"
#include "scene/nodes/cTexture.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

using zemCore::cExceptionBase;
using zemCore::cString;

namespace zemGraphics {

cShaderProgram::cShaderProgram(const cString& name) : cNode(NodeType::ShaderProgram, name) {}

cShaderProgram::cShaderProgram(const char* utf8Name) : cShaderProgram(cString(utf8Name)) {}

cShaderProgram::~cShaderProgram() = default;

cString cShaderProgram::describe(const char* indent, const cString& lineEnd) const {
    return cString::format("%s %s", indent, "No program");
}

void cShaderProgram::setPixelShaderText(const cString& text) {
    if (!(text != mPixelShaderText)) return;
    // The compiled program was built from the old text; left in place, it would go on standing for
    // the new one.
    setContextObject(nullptr);
    mPixelShaderText = text;
}

void cShaderProgram::setVertexShaderText(const cString& text) {
    if (!(text != mVertexShaderText)) return;
    setContextObject(nullptr);
    mVertexShaderText = text;
}

void cShaderProgram::setCompileMessages(const cString& messages) {
    mCompileMessages = messages;
    // Fired after the store and with the stored copy, so a listener that calls compileMessages()
    // reads the same text.
    compileMessagesChanged.fire(this, mCompileMessages);
}

ShaderArgument* cShaderProgram::findArgument(const cString& name) {
    for (std::uint64_t i = 0; i < mArguments.count(); ++i)
        if (mArguments.at(i).name.compareIgnoreCase(name) == 0) return &mArguments.at(i);
    return nullptr;
}

void cShaderProgram::addArgument(const cString& name, ShaderArgumentType type, std::uint32_t rows,
                                 std::uint32_t columns) {
    if (findArgument(name))
        throw cExceptionBase(cString::formatWide(u"Attempt to add duplicate argument '%s'.", name.wideChars()));
    // The word count travels as a signed 32-bit count and sizes the upload:
    // a product that wrapped would leave fewer words than the shape claims.
    const std::uint64_t words = std::uint64_t{rows} * columns;
    // The product is taken in 64 bits, so 65536 × 65536 gives 4294967296 and is refused, where 32
    // bits would wrap to 0. A shape of 4 × 16 passes with 64 words.
    if (words > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw cExceptionBase(cString::formatWide(u"Shader argument '%s' is too large.", name.wideChars()));
    // Made whole before the array grows, so that a failed allocation leaves
    // the node as it was.
    ShaderArgument argument;
    argument.name = name;
    argument.type = type;
    argument.rows = rows;
    argument.columns = columns;
    argument.values.assign(static_cast<std::size_t>(words), 0u);
    mArguments.append(argument);
}

ShaderArgument* cShaderProgram::argument(const cString& name, std::int32_t& count) {
    ShaderArgument* found = findArgument(name);
    if (!found) throw cExceptionBase(cString::formatWide(u"Unknown argument '%s'.", name.wideChars()));
    // Reached only once the argument is found, so a throw leaves the caller's count alone. The
    // limit in addArgument makes the cast fit, provided that writers keep the vector's size.
    count = static_cast<std::int32_t>(found->values.size());
    return found;
}

void cShaderProgram::addTexture(std::int32_t unit, const cString& name, std::shared_ptr<cTexture> texture) {
    mTextureBindings.push_back({std::move(texture), name, unit});
}

void cShaderProgram::setTexture(std::int32_t unit, const cString& name, std::shared_ptr<cTexture> texture) {
    const auto first = std::find_if(mTextureBindings.begin(), mTextureBindings.end(),
                                    [unit](const sTextureBinding& binding) { return binding.unit == unit; });
    if (first == mTextureBindings.end()) {
        mTextureBindings.push_back({std::move(texture), name, unit});
        return;
    }
    *first = {std::move(texture), name, unit};
    // Starts after the replaced entry, which now has the same unit and would otherwise be removed
    // too. With units 0, 2, 1, 2, setting unit 2 leaves 0, 2, 1, the new binding in second place.
    mTextureBindings.erase(std::remove_if(std::next(first), mTextureBindings.end(),
                                          [unit](const sTextureBinding& binding) { return binding.unit == unit; }),
                           mTextureBindings.end());
}

}  // namespace zemGraphics
