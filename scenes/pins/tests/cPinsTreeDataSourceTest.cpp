/*
 * Gives a cPinsTreeDataSource a manager with known pin sets and reads back the tree it makes of
 * them: the sets on the first level, their pins on the second, the attributes of a pin on the
 * third. A row is addressed by an IndexPath with one index per level, so {1, 0, 3} is the fourth
 * attribute of the first pin in the second set. The source answers from the manager it was given
 * and fires reloaded when that manager gains or loses a set, or one of its sets gains a pin.
 */
#include "scenes/pins/cPinsTreeDataSource.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/tests/PinTestSupport.h"

#include "ui/overlay/table/cTableColumn.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using zemUI::IndexPath;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinManager;
using zemVolumeApp::cPinSet;
using zemVolumeApp::cPinsTreeDataSource;
using zemVolumeApp::PinSetType;

namespace {

std::shared_ptr<cPinSet> makePinsTreeTestSet(PinSetType type, std::vector<std::shared_ptr<cPin>> pins = {}) {
    // The tree's root row reads "Pins" as well, but the rows of the sets show their kind instead
    // of this name, so two sets made here can still be told apart.
    auto set = std::make_shared<cPinSet>("Pins", type, nullptr, nullptr);
    set->addPins(pins);
    return set;
}

// The identifier is what the pin's row shows. The pin is of kind User3D whatever set it is put in.
std::shared_ptr<cPin> makePinsTreeTestPin(const char* identifier) {
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    pin->setPinId(identifier);
    return pin;
}

// Adds one level per index, starting from the empty path. An empty list thus gives IndexPath(),
// which the source does not treat like IndexPath::rootPath.
IndexPath pinsTreePath(std::initializer_list<std::uint64_t> indices) {
    IndexPath path;
    for (const std::uint64_t index : indices) path = IndexPath(path, index);
    return path;
}

std::string pinsTreeText(cPinsTreeDataSource& source, std::initializer_list<std::uint64_t> indices,
                         std::int32_t column) {
    return source.getText(pinsTreePath(indices), column).toStdString();
}

}  // namespace

TEST(cPinsTreeDataSourceTest, IsEmptyWithoutAManagerOrItsSets) {
    auto manager = std::make_shared<cPinManager>();
    cPinsTreeDataSource withoutManager(nullptr);
    cPinsTreeDataSource withoutSets(manager);
    for (cPinsTreeDataSource* source : {&withoutManager, &withoutSets}) {
        EXPECT_TRUE(source->isEmpty());
        EXPECT_EQ(source->numberOfChildren(IndexPath::rootPath), 0u);
        // The empty path is no row, but there is nothing to look it up in.
        EXPECT_EQ(source->numberOfChildren(IndexPath()), 0u);
    }
    manager->registerPinSet(makePinsTreeTestSet(PinSetType::User3D), PinSetType::User3D);
    // The new set has no pins, yet the tree is no longer empty: isEmpty goes by the sets. The
    // source was made before the set was registered and sees it all the same.
    EXPECT_FALSE(withoutSets.isEmpty());
}

TEST(cPinsTreeDataSourceTest, ListsSetsInKindOrderWithTheirPins) {
    auto manager = std::make_shared<cPinManager>();
    manager->registerPinSet(makePinsTreeTestSet(PinSetType::User3D, {makePinsTreeTestPin("u-1"),
                                                                     makePinsTreeTestPin("u-2")}),
                            PinSetType::User3D);
    // Registered second, yet this set gets row 0: the kind decides the order, not the time of
    // registration.
    manager->registerPinSet(makePinsTreeTestSet(PinSetType::Dataset, {makePinsTreeTestPin("d-1")}),
                            PinSetType::Dataset);
    cPinsTreeDataSource source(manager);

    EXPECT_FALSE(source.isEmpty());
    EXPECT_EQ(source.getText(IndexPath::rootPath, 0), zemCore::cString("Pins"));
    EXPECT_EQ(source.getText(IndexPath::rootPath, 1), zemCore::cString());
    EXPECT_EQ(source.numberOfChildren(IndexPath::rootPath), 2u);
    struct sRow {
        std::initializer_list<std::uint64_t> path;
        const char* name;
        std::size_t children;
    };
    // 13 is the number of attribute rows under a pin, and {1, 0, 12} is the last of them. An added
    // attribute changes the count here.
    const sRow rows[] = {
        {{0}, "Dataset", 1},    {{1}, "User3D", 2},       {{0, 0}, "d-1", 13},
        {{1, 1}, "u-2", 13},    {{1, 0, 3}, "Text", 0},   {{1, 0, 12}, "isStructureAvailable", 0},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pinsTreeText(source, row.path, 0), row.name);
        // Attribute rows, which have three indices, carry their value in column 1, so only the
        // rows of sets and pins must be blank there. Column 2 lies past the two columns of the
        // table and is blank for all of these rows.
        if (pinsTreePath(row.path).getCount() < 3) EXPECT_EQ(pinsTreeText(source, row.path, 1), "");
        EXPECT_EQ(pinsTreeText(source, row.path, 2), "");
        EXPECT_EQ(source.numberOfChildren(pinsTreePath(row.path)), row.children);
    }
}

TEST(cPinsTreeDataSourceTest, AttributeRowsShowThePinsFields) {
    auto humerus = zemVolumeAppTest::makePinTestStructure(8, "Humerus", "", "left");
    // The kind of the pin differs from that of the set it goes into, UserProsection; the Pin Type
    // row has to show the pin's own.
    auto bound = std::make_shared<cPin>(PinSetType::Prosection, 8, humerus);
    bound->setLabel("Arm bone");
    bound->setStructureTextState(true);
    bound->setPosition({1.0f, 2.5f, -3.0f});
    bound->setDirection({0.0f, 1.0f, 0.0f});
    bound->setNormalSpace({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    bound->setTextNormal({0.0f, 0.0f, 1.0f});
    bound->setColor({0.5f, 0.25f, 1.0f});
    // This leaves the label's flag alone: the isTextVisible row still reads false. The other pin
    // shows the reverse, hidden while its label's flag is true.
    bound->setVisible(true);
    bound->setStructureAvailable(false);
    // Read without a label state: not decided yet.
    auto origin = cPin::constructFromJson(PinSetType::User3D, zemVolumeAppTest::parsePinTestJson(
                                                                 R"({"pinId": "o", "structureId": 42})"));
    // The pin read above names structure 42 but has no structure object, so the id row reads 42
    // while the Structure row reads NULL. Position, direction and colour are missing from its text
    // and come out as zeros.
    origin->setStructureAvailable(true);
    origin->setTextNormal({1.0f, 0.0f, 0.0f});
    origin->setVisible(false);
    auto manager = std::make_shared<cPinManager>();
    manager->registerPinSet(makePinsTreeTestSet(PinSetType::UserProsection, {bound, origin}),
                            PinSetType::UserProsection);
    cPinsTreeDataSource source(manager);

    struct sRow {
        const char* title;
        const char* bound;
        const char* origin;
    };
    // A row's place in this table is the attribute's index in the tree, so the order counts.
    // Vectors are written with three decimals and colours with six; inputs such as 2.5 and 0.25
    // are exact in binary, so rounding plays no part.
    const sRow rows[cPinsTreeDataSource::AttributeCount] = {
        {"Pin Type", "Prosection", "User3D"},
        {"Structure Id", "8", "42"},
        {"Structure", "Humerus (8)", "NULL"},
        {"Text", "Arm bone", ""},
        {"Location", "(1.000, 2.500, -3.000)", "(0.000, 0.000, 0.000)"},
        {"Direction", "(0.000, 1.000, 0.000)", "(0.000, 0.000, 0.000)"},
        {"Color", "(0.500000, 0.250000, 1.000000)", "(0.000000, 0.000000, 0.000000)"},
        {"Text Normal", "(0.000, 0.000, 1.000)", "(1.000, 0.000, 0.000)"},
        {"Normal Space", "Up: (0.000, 1.000, 0.000)  X: (1.000, 0.000, 0.000)",
         "Up: (0.000, 0.000, -1.000)  X: (1.000, 0.000, 0.000)"},
        {"isVisible", "true", "false"},
        {"isTextVisible", "false", "true"},
        {"isStructureText", "true", "indeterminate"},
        {"isStructureAvailable", "false", "true"},
    };
    for (std::uint64_t a = 0; a < cPinsTreeDataSource::AttributeCount; ++a) {
        SCOPED_TRACE(rows[a].title);
        EXPECT_EQ(pinsTreeText(source, {0, 0, a}, 0), rows[a].title);
        EXPECT_EQ(pinsTreeText(source, {0, 0, a}, 1), rows[a].bound);
        EXPECT_EQ(pinsTreeText(source, {0, 1, a}, 1), rows[a].origin);
    }
}

TEST(cPinsTreeDataSourceTest, ReloadsWhileTheManagersSetsChange) {
    auto manager = std::make_shared<cPinManager>();
    auto held = makePinsTreeTestSet(PinSetType::Dataset);
    manager->registerPinSet(held, PinSetType::Dataset);
    // Made after the first set is registered, so no event announces that set and the source has to
    // pick it up from the manager. It is held by pointer so that the test can destroy it while the
    // manager and the sets live on.
    auto source = std::make_unique<cPinsTreeDataSource>(manager);
    int reloads = 0;
    source->reloaded.addListener(1, [&reloads] { ++reloads; });

    auto announced = makePinsTreeTestSet(PinSetType::User3D);
    manager->registerPinSet(announced, PinSetType::User3D);
    EXPECT_EQ(reloads, 1);
    announced->addPin(makePinsTreeTestPin("a"));
    EXPECT_EQ(reloads, 2);
    // The set held at the hand-over is followed as well.
    held->addPin(makePinsTreeTestPin("h"));
    EXPECT_EQ(reloads, 3);
    manager->unregisterPinSet(PinSetType::User3D);
    EXPECT_EQ(reloads, 4);
    // The test still owns this set after the manager has dropped it, so adding a pin shows whether
    // the source has left it too.
    announced->addPin(makePinsTreeTestPin("b"));
    EXPECT_EQ(reloads, 4);

    // Another manager: the first one's sets and events are left.
    source->setPinManager(std::make_shared<cPinManager>());
    EXPECT_EQ(reloads, 5);
    held->addPin(makePinsTreeTestPin("i"));
    // Makes the old manager announce a set, which the source must no longer hear. It also puts the
    // set back for the last part of the test.
    manager->registerPinSet(announced, PinSetType::User3D);
    EXPECT_EQ(reloads, 5);

    // A source that is gone leaves its manager's and sets' events.
    source->setPinManager(manager);
    source.reset();
    EXPECT_FALSE(manager->pinSetAdded.hasListeners());
    EXPECT_FALSE(manager->pinSetRemoved.hasListeners());
    // A listener left behind would run on the freed source here.
    announced->addPin(makePinsTreeTestPin("c"));
    manager->unregisterPinSet(PinSetType::User3D);
}

TEST(cPinsTreeDataSourceTest, TheEmptyPathIsOutOfRange) {
    auto manager = std::make_shared<cPinManager>();
    // Without a set, numberOfChildren returns 0 for the empty path, as the first test shows. One
    // set, even without pins, is enough to make it throw.
    manager->registerPinSet(makePinsTreeTestSet(PinSetType::User3D), PinSetType::User3D);
    cPinsTreeDataSource source(manager);
    try {
        (void)source.getText(IndexPath(), 0);
        // Reached only if the call returns. The failure is not fatal, so the second call is
        // checked either way.
        ADD_FAILURE() << "getText: no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index out of range");
    }
    try {
        (void)source.numberOfChildren(IndexPath());
        ADD_FAILURE() << "numberOfChildren: no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index out of range");
    }
}

TEST(cPinsTreeDataSourceTest, NamesKindsAndMakesItsColumns) {
    // The last entry is a value that matches none of the kinds above it; it has to read "None"
    // instead of failing.
    const std::pair<PinSetType, const char*> names[] = {
        {PinSetType::None, "None"},     {PinSetType::Dataset, "Dataset"},
        {PinSetType::Prosection, "Prosection"}, {PinSetType::User3D, "User3D"},
        {PinSetType::UserProsection, "UserProsection"}, {static_cast<PinSetType>(9), "None"},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(cPinsTreeDataSource::pinSetTypeName(type), zemCore::cString(name));

    const auto columns = cPinsTreeDataSource::makeColumns();
    // Fatal, because the lines below index both columns. The first holds the names of the rows and
    // has no title, the second holds the values.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->type, 3);
    EXPECT_EQ(columns[0]->title, zemCore::cString());
    EXPECT_LT(columns[0]->width, 0.0f);
    EXPECT_EQ(columns[1]->type, 3);
    EXPECT_EQ(columns[1]->title, zemCore::cString("Value"));
    EXPECT_EQ(columns[1]->width, 300.0f);
}
