/*
 * Checks how cursor definitions in JSON become cursor types and picture cursors, and which
 * pictures the host takes as a cursor. The JSON goes through readMouseCursors, which returns the
 * definitions and, with true as its second argument, registers them too: types go into the
 * process-wide table, pictures to the installed maker. The fixture swaps in a recording maker and
 * puts the table back, since the table outlives each test. The last test passes the maker by and
 * builds cCustomMouseCursor directly, following its handle until the owner is gone.
 */
#include "ui/input/cCustomMouseCursor.h"
#include "ui/input/cMouseCursor.h"

#include "canvas/image/cImage.h"
#include "host/text/Json.h"
#include "core/text/JsonText.h"
#include "core/cLocale.h"
#include "io/cResourceInputStreamProducer.h"
#include "system/JsonFile.h"

#include "host/window/cursors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cString;
using zemImaging::cImage;
using zemImaging::PixelFormat;

// The error text is dropped: json11 gives a null value for text it can't parse, so a slip in a
// case shows up as a wrong result further down.
json11::Json parse(const std::string& text) {
    std::string error;
    return json11::Json::parse(text, error);
}

TEST(cMouseCursorTest, ReadsDefinitionsFromJSON) {
    struct sCase {
        const char* json;
        const char* name;
        const char* image;
        const char* cursorName;
        Point2<int> hotPoint;
    };
    // Fractions of a hot point are cut towards zero: 2.9 gives 2 and -1.5 gives -1. A value of the
    // wrong type reads as if absent, and an entry that is no object still yields a cursor, so
    // results and cases line up by index.
    const sCase cases[] = {
        {R"({"name": "A", "image": "B", "cursorName": "C", "hotPoint": {"x": 3, "y": 4}})", "A", "B", "C", {3, 4}},
        {R"({"name": "A", "hotPoint": [3, 4]})", "A", "", "", {3, 4}},
        {R"({"name": "A", "hotPoint": {"x": 2.9, "y": -1.5}})", "A", "", "", {2, -1}},
        {R"({"name": "A"})", "A", "", "", {-1, -1}},
        {R"({"name": 7, "image": null})", "", "", "", {-1, -1}},
        {R"("not an object")", "", "", "", {-1, -1}},
    };
    std::string array = "[";
    // The text is one character long only before the first case, so that one gets no comma.
    for (const sCase& c : cases) array += std::string(array.size() > 1 ? "," : "") + c.json;
    const std::vector<cMouseCursor> cursors = readMouseCursors(parse(array + "]"), false);
    ASSERT_EQ(cursors.size(), std::size(cases));
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        SCOPED_TRACE(cases[i].json);
        EXPECT_EQ(cursors[i].name.toStdString(), cases[i].name);
        EXPECT_EQ(cursors[i].image.toStdString(), cases[i].image);
        EXPECT_EQ(cursors[i].cursorName.toStdString(), cases[i].cursorName);
        EXPECT_EQ(cursors[i].hotPoint, cases[i].hotPoint);
    }
    // A lone object or a null value gives no cursors; the definitions have to come in an array.
    EXPECT_TRUE(readMouseCursors(parse(R"({"name": "A"})"), true).empty());
    EXPECT_TRUE(readMouseCursors(json11::Json(), true).empty());
}

struct sMadeCursor {
    MouseCursor id;
    std::shared_ptr<cImage> picture;
    Point2<int> hotPoint;
};

// Installs a maker that keeps what it is given, for the test's duration,
// and leaves the process-wide type table with the types it had.
class cMouseCursorRegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        // The table holds pointers, so this copy brings back which types exist but not a change
        // made inside one of them.
        mTypesBefore = mouseCursorTypes();
        setCustomCursorMaker([this](MouseCursor id, std::shared_ptr<cImage> picture, const Point2<int>& hotPoint) {
            made.push_back({id, std::move(picture), hotPoint});
        });
    }
    // The maker captured this, so it has to go before the fixture does.
    void TearDown() override {
        setCustomCursorMaker(nullptr);
        mouseCursorTypes() = mTypesBefore;
    }

    std::vector<sMadeCursor> made;

private:
    MouseCursorTypeTable mTypesBefore;
};

// The program's own definitions: six pictures, one alias and the rotation
// picture, given ids in their order from the next free id on (11 in a
// process that read nothing before).
TEST_F(cMouseCursorRegistrationTest, ProgramCursorsBecomeTypesAndPictureCursors) {
    const auto stream = zemIO::openResourceStream(cString("CustomCursors.json"), zemCore::cLocale());
    ASSERT_TRUE(stream);
    const json11::Json definitions = zemUtilities::readJsonStream(stream);
    // Taken before reading, because registration moves the next free id on.
    const std::int32_t first = nextMouseCursorTypeId();
    EXPECT_EQ(first, 11);
    const std::vector<cMouseCursor> cursors = readMouseCursors(definitions, true);
    const char* names[] = {"DissectPlus",   "DissectMinus",     "DissectInvalid", "HighlightPlus",
                           "HighlightMinus", "HighlightInvalid", "RotateLeftRight", "RotateCursor"};
    ASSERT_EQ(cursors.size(), std::size(names));
    // Index 6 is RotateLeftRight, the alias. The aliasId 6 it must carry is the id of the built-in
    // "arrow east west" and has nothing to do with the index.
    for (std::int32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(names[i]);
        const std::int32_t id = findMouseCursorTypeId(cString(names[i]));
        EXPECT_EQ(id, first + i);
        EXPECT_EQ(mouseCursorTypes().at(id)->aliasId, i == 6 ? 6 : 0);
    }
    ASSERT_EQ(made.size(), 7u);
    // With first at 11, made[5] is definition 5 with id 16 and made[6] is definition 7 with id 18;
    // id 17 belongs to the alias.
    for (std::size_t i = 0; i < made.size(); ++i) {
        // The alias makes no picture: the rotation picture comes after it.
        const std::size_t definition = i < 6 ? i : i + 1;
        SCOPED_TRACE(names[definition]);
        EXPECT_EQ(made[i].id, first + static_cast<std::int32_t>(definition));
        // The rotation cursor turns about its centre.
        EXPECT_EQ(made[i].hotPoint, definition == 7 ? Point2<int>(16, 16) : Point2<int>(0, 1));
        // The double-density variant, marked as such.
        ASSERT_TRUE(made[i].picture);
        // 64 pixels at a spacing of 0.5 span 32 units, so the centre is at (16, 16): hot points
        // count units, not pixels.
        EXPECT_EQ(made[i].picture->width(), 64u);
        EXPECT_EQ(made[i].picture->height(), 64u);
        EXPECT_EQ(made[i].picture->pixelSpacing(), zemMath::Point2<float>(0.5f, 0.5f));
        const cCustomMouseCursor cursor(made[i].picture, made[i].hotPoint);
        EXPECT_NE(cursor.handle(), 0u);
    }

    // Registering again changes no type and takes no id.
    made.clear();
    readMouseCursors(definitions, true);
    EXPECT_EQ(nextMouseCursorTypeId(), first + 8);
    EXPECT_EQ(findMouseCursorTypeId(cString("RotateLeftRight")), first + 6);
}

TEST_F(cMouseCursorRegistrationTest, ExistingTypeStaysAndOnlyPicturesWithHotPointsGoToTheMaker) {
    // "hand" is built in with id 2, so the alias to "arrow" has no effect and aliasId stays 0.
    cMouseCursor("hand", "", "arrow", {-1, -1}).registerCursor();
    EXPECT_EQ(findMouseCursorTypeId(cString("hand")), 2);
    EXPECT_EQ(mouseCursorTypes().at(2)->aliasId, 0);

    // An alias that names no type falls back to the picture.
    cMouseCursor("open hand", "OpenHand", "no such cursor", {16, 16}).registerCursor();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].id, 3);
    EXPECT_EQ(made[0].hotPoint, Point2<int>(16, 16));

    // Each of these misses one condition: a hot point with a negative x, no image, and an alias
    // that does name a type and so takes the picture's place.
    cMouseCursor("closed hand", "ClosedHand", "", {-1, 16}).registerCursor();
    cMouseCursor("closed hand", "", "", {16, 16}).registerCursor();
    cMouseCursor("closed hand", "ClosedHand", "arrow", {16, 16}).registerCursor();
    EXPECT_EQ(made.size(), 1u);
}

TEST(cCustomMouseCursorTest, OnlyEightBitPicturesWithAlphaMakeACursor) {
    struct sCase {
        const char* name;
        PixelFormat format;
        std::int32_t componentType;
        bool made;
    };
    const sCase cases[] = {
        {"BGRA", PixelFormat::BGRA, zemImaging::componentType8Bit, true},
        {"RGBA", PixelFormat::RGBA, zemImaging::componentType8Bit, true},
        {"BGR", PixelFormat::BGR, zemImaging::componentType8Bit, false},
        {"grey", PixelFormat::Grey, zemImaging::componentType8Bit, false},
        {"16-bit BGRA", PixelFormat::BGRA, zemImaging::componentType16Bit, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = std::make_shared<cImage>(zemMath::Dimension2<unsigned>(3, 2), c.format, c.componentType, nullptr);
        // Eight bytes, enough for four 16-bit channels; the 8-bit formats with alpha use the first
        // four.
        const std::uint8_t pixel[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        image->setPixel(2, 1, pixel);
        // Declared outside the block so that it can still be looked up once the cursor is gone.
        host::CursorHandle handle = 0;
        {
            const cCustomMouseCursor cursor(image, {2, 1});
            handle = cursor.handle();
            EXPECT_EQ(handle != 0, c.made);
            // A refused picture has handle 0, for which no cursor is found, so these checks run
            // only for the two accepted formats. Pixel (2, 1) of a 3 x 2 picture starts at byte (1
            // * 3 + 2) * 4 = 20 of 24.
            if (const auto made = host::findCustomCursor(handle)) {
                EXPECT_EQ(made->width, 3);
                EXPECT_EQ(made->height, 2);
                EXPECT_EQ(made->hotX, 2);
                EXPECT_EQ(made->hotY, 1);
                ASSERT_EQ(made->pixels.size(), 24u);
                // Bytes as they stand: the last pixel of the second row.
                EXPECT_EQ(std::vector<std::uint8_t>(made->pixels.begin() + 20, made->pixels.end()),
                          (std::vector<std::uint8_t>{1, 2, 3, 4}));
            }
        }
        EXPECT_EQ(host::findCustomCursor(handle), nullptr);  // destroyed with its owner
    }
    EXPECT_EQ(cCustomMouseCursor(nullptr, {0, 0}).handle(), 0u);
}

}  // namespace
