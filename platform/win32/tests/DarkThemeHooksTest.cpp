#include "platform/win32/detail/DarkThemeHooks.h"

#include "host/gdi/gdi.h"
#include "host/gdi/gdiplus.h"
#include "host/gdi/uxtheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;

// One call that reached the functions the replacements call on to.
struct sRecordedCall {
    std::string function;
    int part = 0;
    int state = 0;
    host::HDC dc = nullptr;
    host::RECT rect{};
    bool clipGiven = false;
    std::u16string themeClass;
    std::optional<host::DTTOPTS> textOptions;
};

std::vector<sRecordedCall> calls;
// What the recording functions draw and answer.
host::COLORREF drawnColour = host::rgb(40, 40, 40);
host::COLORREF answeredColour = host::rgb(10, 100, 200);

void fillWithDrawnColour(host::HDC dc, const host::RECT* rect) {
    if (rect == nullptr) return;
    const host::HBRUSH brush = host::createSolidBrush(drawnColour);
    host::fillRect(dc, *rect, brush);
    host::deleteObject(brush);
}

host::HRESULT recordGetThemeColor(host::HTHEME theme, int part, int state, int, host::COLORREF* colour) {
    calls.push_back({"GetThemeColor", part, state, nullptr, {}, false, host::themeClassName(theme), {}});
    *colour = answeredColour;
    return 0;
}

host::HRESULT recordDrawThemeText(host::HTHEME theme, host::HDC dc, int part, int state, std::u16string_view,
                                  host::DWORD, host::DWORD, const host::RECT* rect) {
    calls.push_back({"DrawThemeText", part, state, dc, rect ? *rect : host::RECT{}, false, host::themeClassName(theme), {}});
    return 0;
}

host::HRESULT recordDrawThemeTextEx(host::HTHEME theme, host::HDC dc, int part, int state, std::u16string_view,
                                    host::DWORD, host::RECT* rect, const host::DTTOPTS* options) {
    calls.push_back({"DrawThemeTextEx", part, state, dc, rect ? *rect : host::RECT{}, false, host::themeClassName(theme),
                     options ? std::optional(*options) : std::nullopt});
    return 0;
}

host::HRESULT recordDrawThemeBackground(host::HTHEME theme, host::HDC dc, int part, int state, const host::RECT* rect,
                                        const host::RECT* clip) {
    calls.push_back({"DrawThemeBackground", part, state, dc, rect ? *rect : host::RECT{}, clip != nullptr,
                     host::themeClassName(theme), {}});
    fillWithDrawnColour(dc, rect);
    return 7;
}

host::HRESULT recordDrawThemeBackgroundEx(host::HTHEME theme, host::HDC dc, int part, int state,
                                          const host::RECT* rect, const host::DTBGOPTS* options) {
    calls.push_back({"DrawThemeBackgroundEx", part, state, dc, rect ? *rect : host::RECT{}, options != nullptr,
                     host::themeClassName(theme), {}});
    fillWithDrawnColour(dc, rect);
    return 7;
}

constexpr host::sThemeFunctions kRecorders = {&recordGetThemeColor, &recordDrawThemeText, &recordDrawThemeTextEx,
                                              &recordDrawThemeBackground, &recordDrawThemeBackgroundEx};

// The replacements attached in front of recording functions, on a 16 x 16
// bitmap.
class DarkThemeHooksTest : public testing::Test {
protected:
    void SetUp() override {
        host::themeFunctions() = kRecorders;
        detail::setLightThemeActive(false);
        detail::darkTaskDialogs().clear();
        calls.clear();
        drawnColour = host::rgb(40, 40, 40);
        dc = host::createCompatibleDC(nullptr);
        bitmap = host::createCompatibleBitmap(nullptr, 16, 16);
        previous = host::selectObject(dc, bitmap);
        theme = host::openThemeData(nullptr, u"TaskDialog");
    }

    void TearDown() override {
        detail::setLightThemeActive(true);
        detail::setThemeHooks(false);
        host::closeThemeData(theme);
        host::selectObject(dc, previous);
        host::deleteObject(bitmap);
        host::deleteDC(dc);
        host::themeFunctions() = host::originalThemeFunctions();
    }

    host::HDC dc = nullptr;
    host::HBITMAP bitmap = nullptr;
    host::HGDIOBJ previous = nullptr;
    host::HTHEME theme = nullptr;
    const host::RECT whole{0, 0, 16, 16};
};

bool tableHoldsRecorders() {
    const auto& table = host::themeFunctions();
    return table.getThemeColor == kRecorders.getThemeColor && table.drawThemeText == kRecorders.drawThemeText &&
           table.drawThemeTextEx == kRecorders.drawThemeTextEx &&
           table.drawThemeBackground == kRecorders.drawThemeBackground &&
           table.drawThemeBackgroundEx == kRecorders.drawThemeBackgroundEx;
}

TEST_F(DarkThemeHooksTest, AttachedHooksPassEveryCallOnOutsideTheDialogsPainting) {
    detail::setThemeHooks(true);
    ASSERT_TRUE(detail::themeHooksAttached());
    EXPECT_FALSE(tableHoldsRecorders());
    EXPECT_TRUE(host::isGdiplusStarted());

    auto& table = host::themeFunctions();
    host::COLORREF colour = 0;
    table.getThemeColor(theme, 3, 1, host::TMT_TEXTCOLOR, &colour);
    table.drawThemeText(theme, dc, 2, 1, u"text", 0, 0, &whole);
    table.drawThemeTextEx(theme, dc, 6, 1, u"link", 0, nullptr, nullptr);
    table.drawThemeBackground(theme, dc, 6, 1, &whole, nullptr);
    table.drawThemeBackgroundEx(theme, dc, 1, 1, &whole, nullptr);

    EXPECT_EQ(colour, answeredColour);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].function, "DrawThemeText");
    EXPECT_FALSE(calls[2].textOptions.has_value());
    EXPECT_EQ(calls[3].dc, dc);
    EXPECT_EQ(calls[4].function, "DrawThemeBackgroundEx");
    EXPECT_EQ(host::getPixel(dc, 8, 8), drawnColour);

    detail::setLightThemeActive(true);
    detail::setThemeHooks(false);
    EXPECT_FALSE(detail::themeHooksAttached());
    EXPECT_TRUE(tableHoldsRecorders());
    EXPECT_FALSE(host::isGdiplusStarted());
}

TEST_F(DarkThemeHooksTest, LightThemeLeavesTheTableAlone) {
    detail::setLightThemeActive(true);
    detail::setThemeHooks(true);
    EXPECT_FALSE(detail::themeHooksAttached());
    EXPECT_TRUE(tableHoldsRecorders());
}

TEST_F(DarkThemeHooksTest, HooksStayWhileADarkDialogIsOpen) {
    detail::setThemeHooks(true);
    detail::darkTaskDialogs().insert(reinterpret_cast<host::HWND>(0x10));
    detail::setThemeHooks(false);
    EXPECT_TRUE(detail::themeHooksAttached());
    detail::darkTaskDialogs().clear();
    detail::setThemeHooks(false);
    EXPECT_FALSE(detail::themeHooksAttached());
    EXPECT_TRUE(tableHoldsRecorders());
}

TEST_F(DarkThemeHooksTest, AFailedTransactionKeepsTheHooksAsTheyWere) {
    ASSERT_EQ(host::detourTransactionBegin(), host::NO_ERROR);
    detail::setThemeHooks(true);
    EXPECT_FALSE(detail::themeHooksAttached());
    EXPECT_TRUE(tableHoldsRecorders());
    EXPECT_EQ(host::detourTransactionAbort(), host::NO_ERROR);
}

TEST_F(DarkThemeHooksTest, TextColoursInsideTheDialogsPainting) {
    detail::setThemeHooks(true);
    const detail::cDarkPaintScope painting;
    auto& table = host::themeFunctions();

    host::COLORREF colour = 0;
    table.getThemeColor(theme, 2, 1, host::TMT_TEXTCOLOR, &colour);
    EXPECT_EQ(colour, host::rgb(160, 250, 255));
    table.getThemeColor(theme, 5, 1, host::TMT_TEXTCOLOR, &colour);
    EXPECT_EQ(colour, 0xFFFFFFu);
    ASSERT_EQ(calls.size(), 1u);
    calls.clear();

    table.drawThemeText(theme, dc, 2, 1, u"main", 0, 0, &whole);
    table.drawThemeText(theme, dc, 6, 1, u"link", 0, 0, &whole);
    table.drawThemeText(theme, dc, 6, 4, u"disabled link", 0, 0, &whole);
    const host::DTTOPTS callers{72, 0x2000, 0};
    table.drawThemeTextEx(theme, dc, 6, 2, u"link", 0, nullptr, &callers);
    table.drawThemeTextEx(theme, dc, 6, 2, u"link", 0, nullptr, nullptr);
    table.drawThemeTextEx(theme, dc, 3, 1, u"other", 0, nullptr, nullptr);

    struct sExpected {
        const char* function;
        int part;
        std::optional<host::DWORD> flags;
        host::COLORREF text;
    };
    const host::COLORREF linkColour = host::rgb(100, 190, 255);
    const sExpected expected[] = {
        {"DrawThemeTextEx", 2, host::DTT_TEXTCOLOR, 0xFFFFFF},
        {"GetThemeColor", 6, std::nullopt, 0},
        {"DrawThemeTextEx", 6, host::DTT_TEXTCOLOR, linkColour},
        {"DrawThemeText", 6, std::nullopt, 0},
        {"GetThemeColor", 6, std::nullopt, 0},
        {"DrawThemeTextEx", 6, 0x2000 | host::DTT_TEXTCOLOR, linkColour},
        {"GetThemeColor", 6, std::nullopt, 0},
        {"DrawThemeTextEx", 6, host::DTT_TEXTCOLOR, linkColour},
        {"DrawThemeTextEx", 3, std::nullopt, 0},
    };
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(calls[index].function, expected[index].function);
        EXPECT_EQ(calls[index].part, expected[index].part);
        if (!expected[index].flags) continue;
        ASSERT_TRUE(calls[index].textOptions.has_value());
        EXPECT_EQ(calls[index].textOptions->dwSize, 72u);
        EXPECT_EQ(calls[index].textOptions->dwFlags, *expected[index].flags);
        EXPECT_EQ(calls[index].textOptions->crText, expected[index].text);
    }
}

TEST_F(DarkThemeHooksTest, BackgroundsInsideTheDialogsPainting) {
    detail::setThemeHooks(true);
    const detail::cDarkPaintScope painting;
    auto& table = host::themeFunctions();
    const host::DTBGOPTS clipped{sizeof(host::DTBGOPTS), host::DTBG_CLIPRECT, {0, 0, 8, 8}};

    struct sCase {
        const char* what;
        bool withOptions;  // the options-taking function, else DrawThemeBackground
        int part;
        int state;
        bool reachesReal;
        host::COLORREF centre;  // the pixel at (4, 4)
        host::COLORREF corner;  // the pixel at (12, 12)
    };
    const host::COLORREF grey = host::rgb(40, 40, 40);
    const host::COLORREF lighter = host::rgb(129, 129, 129);  // 40 + 0.35 × 255
    const host::COLORREF darker = host::rgb(0, 0, 0);         // 40 - 0.78 × 255, at least 0
    const sCase cases[] = {
        {"panel", true, 1, 1, false, 0x333333, 0x333333},
        {"button", true, 3, 1, true, grey, grey},
        {"clip filled", true, 8, 1, false, 0x242424, 0xFFFFFF},
        {"clip filled", true, 15, 1, false, 0x242424, 0xFFFFFF},
        {"darkened", true, 17, 1, true, darker, darker},
        {"not drawn", true, 9, 1, false, 0xFFFFFF, 0xFFFFFF},
        {"made white", false, 6, 1, true, 0xFFFFFF, 0xFFFFFF},
        {"lightened", false, 7, 1, true, lighter, lighter},
        {"disabled, unchanged", false, 7, 4, true, grey, grey},
        {"darkened", false, 5, 1, true, darker, darker},
        {"darkened", false, 11, 1, true, darker, darker},
        {"unchanged", false, 4, 1, true, grey, grey},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.what) + " " + std::to_string(test.part));
        host::fillRect(dc, whole, static_cast<host::HBRUSH>(host::getStockObject(host::WHITE_BRUSH)));
        calls.clear();
        if (test.withOptions)
            table.drawThemeBackgroundEx(theme, dc, test.part, test.state, &whole, &clipped);
        else
            table.drawThemeBackground(theme, dc, test.part, test.state, &whole, nullptr);
        EXPECT_EQ(!calls.empty(), test.reachesReal);
        EXPECT_EQ(host::getPixel(dc, 4, 4), test.centre);
        EXPECT_EQ(host::getPixel(dc, 12, 12), test.corner);
    }
}

TEST_F(DarkThemeHooksTest, ButtonsAreDrawnWithTheDarkButtonTheme) {
    detail::setThemeHooks(true);
    const detail::cDarkPaintScope painting;
    host::themeFunctions().drawThemeBackgroundEx(theme, dc, 3, 1, &whole, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].themeClass, u"DarkMode_Explorer::Button");
    EXPECT_EQ(host::themeClassName(theme), u"TaskDialog");
}

TEST_F(DarkThemeHooksTest, OffscreenPartsAreDrawnAtTheOriginWithoutClip) {
    detail::setThemeHooks(true);
    const detail::cDarkPaintScope painting;
    const host::RECT part{4, 4, 12, 10};
    const host::RECT clip{0, 0, 16, 16};
    EXPECT_EQ(host::themeFunctions().drawThemeBackground(theme, dc, 6, 1, &part, &clip), 7);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].dc, dc);
    EXPECT_EQ(calls[0].rect, (host::RECT{0, 0, 8, 6}));
    EXPECT_FALSE(calls[0].clipGiven);
}

// The first glyph decides for the process: drawn white, later glyphs are
// drawn as they come (a black one stays black rather than being inverted
// to white).
TEST_F(DarkThemeHooksTest, TheFirstGlyphDecidesTheInversionOnce) {
    detail::setThemeHooks(true);
    const detail::cDarkPaintScope painting;
    auto& table = host::themeFunctions();
    drawnColour = 0xFFFFFF;
    table.drawThemeBackgroundEx(theme, dc, 13, 1, &whole, nullptr);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(host::getPixel(dc, 8, 8), 0xFFFFFFu);

    calls.clear();
    drawnColour = 0x000000;
    table.drawThemeBackgroundEx(theme, dc, 13, 1, &whole, nullptr);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(host::getPixel(dc, 8, 8), 0x000000u);
}

}  // namespace
