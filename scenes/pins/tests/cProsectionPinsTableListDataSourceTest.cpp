/*
 * Hands prosections with known pins to a cProsectionPinsTableListDataSource and checks the rows,
 * the check boxes and the reloads that follow. setProsection takes over the pins, sorted by
 * display name, and fires reloaded; from then on a path with one index picks a row. Column 0 is
 * the box for the pin's visibility, column 1 the box for its label, and column 2 has no box. The
 * fixture owns the source and counts its reloads, and gtest builds a new fixture for each test, so
 * a test starts with no prosection set.
 */
#include "scenes/pins/cProsectionPinsTableListDataSource.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/tests/PinTestSupport.h"
#include "scenes/prosections/cProsection.h"

#include "core/cExceptionBase.h"
#include "io/nativePath.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using zemUI::IndexPath;
using zemVolumeApp::cPin;
using zemVolumeApp::cProsection;
using zemVolumeApp::cProsectionPinsTableListDataSource;
using zemVolumeApp::PinSetType;

namespace {

// Prosections read as the series reads them, from files in a scratch
// folder: with an empty pins file, or naming none.
// Public: the tables of cases reach in.
class cProsectionPinsListTest : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(mScratch.isValid());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a prosection reads it.
        std::ofstream(mScratch / "pins.json") << R"({"version": "1.0", "pins": []})";
        mSource.reloaded.addListener(1, [this] { ++reloads; });
    }

    std::shared_ptr<cProsection> makeProsectionFile(bool withPinsFile) const {
        // The pins file is named relative to the folder passed below. Without the entry the
        // prosection has no pins to offer, which the source has to show as zero rows.
        const json11::Json description =
            withPinsFile ? json11::Json::object{{"pins", "pins.json"}} : json11::Json::object{};
        return std::make_shared<cProsection>(description, zemIO::locationFromNativePath(mScratch.path(), true));
    }

    // A prosection whose set holds pins labelled with the given texts, in
    // that order.
    std::shared_ptr<cProsection> makeProsectionWithPins(const std::vector<std::string>& labels) const {
        // The pins file lists none, so the set ends up with just the labels given. These pins are
        // bound to no structure and are therefore listed under their labels.
        auto prosection = makeProsectionFile(true);
        for (const std::string& label : labels) {
            auto pin = std::make_shared<cPin>(PinSetType::Prosection, 0, nullptr);
            pin->setLabel(zemCore::cString(label.c_str()));
            prosection->getPinSet()->addPin(pin);
        }
        return prosection;
    }

    // Reads the rows from top to bottom through the source's public calls, so the result shows the
    // sort order as well as the texts.
    std::vector<std::string> rowTexts(std::int32_t column) {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < mSource.numberOfRows(); ++row)
            texts.push_back(mSource.getText(IndexPath(row), column).toStdString());
        return texts;
    }

    lumivorTesting::cScratchFolder mScratch;
    cProsectionPinsTableListDataSource mSource;
    int reloads = 0;
};

}  // namespace

TEST_F(cProsectionPinsListTest, ListsThePinsByOrdinalDisplayName) {
    auto prosection = makeProsectionWithPins({"b", "B", "a"});
    auto humerus = std::make_shared<cPin>(PinSetType::Prosection, 8,
                                          zemVolumeAppTest::makePinTestStructure(8, "Humerus", "", "left"));
    // While bound to a structure the pin is listed by the structure's name and side, "Humerus -
    // Left", so this text must not turn up in a row.
    humerus->setLabel("ignored while bound");
    prosection->getPinSet()->addPin(humerus);

    mSource.setProsection(prosection);
    EXPECT_EQ(reloads, 1);
    // Ordinal order goes by character code, which puts capitals before small letters: B is 66, H
    // is 72, a is 97 and b is 98. An order that ignored case would put a first.
    const std::vector<std::string> expected{"B", "Humerus - Left", "a", "b"};
    // The two check box columns return the same text as the text column.
    for (const std::int32_t column : {0, 1, 2}) EXPECT_EQ(rowTexts(column), expected);

    // The rows are those of the moment the prosection was set.
    prosection->getPinSet()->addPin(std::make_shared<cPin>(PinSetType::Prosection, 0, nullptr));
    prosection->getPinSet()->removePin(humerus);
    // The set has gained one pin and lost another, yet the rows stay: the source keeps its own
    // list and does not follow the set. Row 1 still names the pin that was removed.
    EXPECT_EQ(rowTexts(2), expected);
}

TEST_F(cProsectionPinsListTest, ReloadsOncePerNewProsection) {
    struct sCase {
        const char* name;
        std::function<void(cProsectionPinsListTest&)> steps;
        int reloads;
        std::size_t rows;
    };
    const sCase cases[] = {
        {"without pins", [](cProsectionPinsListTest& t) { t.mSource.setProsection(t.makeProsectionFile(true)); }, 1,
         0},
        {"without a pin set",
         [](cProsectionPinsListTest& t) { t.mSource.setProsection(t.makeProsectionFile(false)); }, 1, 0},
        {"the same one twice",
         [](cProsectionPinsListTest& t) {
             const auto prosection = t.makeProsectionWithPins({"a", "b"});
             t.mSource.setProsection(prosection);
             t.mSource.setProsection(prosection);
         },
         1, 2},
        {"none after one with pins",
         [](cProsectionPinsListTest& t) {
             t.mSource.setProsection(t.makeProsectionWithPins({"a"}));
             t.mSource.setProsection(nullptr);
         },
         2, 0},
        {"none at first", [](cProsectionPinsListTest& t) { t.mSource.setProsection(nullptr); }, 0, 0},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Drops the prosection the previous case left behind. That can fire reloaded itself, so
        // the counter is reset after it and not before.
        mSource.setProsection(nullptr);
        reloads = 0;
        test.steps(*this);
        // The case that ends with none counts two: one for the prosection and one for the null
        // that replaces it. Setting what is already set, null included, counts nothing.
        EXPECT_EQ(reloads, test.reloads);
        EXPECT_EQ(mSource.numberOfRows(), test.rows);
    }
}

TEST_F(cProsectionPinsListTest, CheckBoxesShowAndHideThePinAndItsLabel) {
    struct sCase {
        const char* name;
        bool visible, textVisible;
        // Ticks applied in order: (column, value).
        std::vector<std::pair<std::int32_t, bool>> ticks;
        // First the boxes as the source reports them, then the pin's own flags. The two can
        // differ: the Labels box needs both flags, so hiding a pin empties that box while the
        // label's flag stays true.
        bool visibleBox, labelsBox;
        bool visibleAfter, textVisibleAfter;
    };
    // Ticking Labels on a hidden pin shows the pin too, while ticking Visible leaves the label's
    // flag as it is. So a pin with both flags set goes to hidden with its label flag kept, both
    // boxes empty, and the next tick of Visible fills both boxes again.
    const sCase cases[] = {
        {"Labels on a hidden pin", false, false, {{1, true}}, true, true, true, true},
        {"Visible off keeps the label flag", true, true, {{0, false}}, false, false, false, true},
        {"Visible off and on again", true, true, {{0, false}, {0, true}}, true, true, true, true},
        {"Labels off leaves the pin shown", true, true, {{1, false}}, true, false, true, false},
        {"Visible on leaves the label hidden", false, false, {{0, true}}, true, false, true, false},
        {"the text column changes nothing", true, false, {{2, true}, {2, false}}, true, false, true, false},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        auto prosection = makeProsectionWithPins({"a"});
        // The shared pointer the lambda returns is gone after this statement. The reference stays
        // valid because the set still holds the pin.
        cPin& pin = *[&] {
            std::shared_ptr<cPin> only;
            prosection->getPinSet()->forEachPin([&only](const std::shared_ptr<cPin>& held) { only = held; });
            return only;
        }();
        pin.setVisible(test.visible);
        pin.setTextVisible(test.textVisible);
        mSource.setProsection(prosection);

        // The order of the ticks counts: the case that switches Visible off and on ends as it
        // began only if off comes first.
        for (const auto& [column, value] : test.ticks) mSource.setChecked(value, IndexPath(0), column);
        EXPECT_EQ(mSource.isChecked(IndexPath(0), 0), test.visibleBox);
        EXPECT_EQ(mSource.isChecked(IndexPath(0), 1), test.labelsBox);
        EXPECT_FALSE(mSource.isChecked(IndexPath(0), 2));
        EXPECT_EQ(pin.isVisible(), test.visibleAfter);
        EXPECT_EQ(pin.isTextVisible(), test.textVisibleAfter);
    }
}

TEST_F(cProsectionPinsListTest, AnEmptyPathIsRefused) {
    // There is a row to find, so a refusal comes from the path and not from an empty list.
    mSource.setProsection(makeProsectionWithPins({"a"}));
    const std::function<void()> calls[] = {
        [this] { (void)mSource.getText(IndexPath(), 2); },
        [this] { (void)mSource.isChecked(IndexPath(), 0); },
        [this] { mSource.setChecked(true, IndexPath(), 1); },
    };
    for (const auto& call : calls) {
        try {
            // All three calls have to turn the path into a row number, and by the message it is
            // this conversion that throws. An exception of another type is not caught here, and
            // gtest reports it as a failure of the test.
            call();
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_EQ(error.message, zemCore::cString("IndexPath::operator size_t - indices are null"));
        }
    }
}
