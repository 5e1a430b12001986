/*
 * Checks a model that keeps one byte of flags per 16-bit identifier: Added is 1, Visible 2,
 * Highlighted 4 and Pinned 8. Later flags build on earlier ones, so setState stores only 0, 1, 3,
 * 7, 11 or 15. A change is heard in two places, as a record of new and old bytes from stateChanged
 * and as a notice from the image behind the texture. The fixture collects both, and tests clear
 * what their own set-up caused before comparing. Batches hold records back until the outermost one
 * ends.
 */
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "canvas/image/cImage.h"
#include "scene/nodes/cTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

using zemMorphidex::cIdentifiableObjectStateModel;
using zemMorphidex::cIdentifiableObjectStateModelEvent;
using zemMorphidex::sFlagChange;
using zemVolumeApp::cVolumeAppIdentifiableObjectStateModel;

using ChangeMap = std::map<std::uint16_t, std::pair<int, int>>;

// Copies a record into an ordered map, so that a comparison does not depend on the order in which
// the model lists its changes. The pair holds the new byte first, and the expected values below do
// the same: {3, 1} means that 1 became 3.
ChangeMap changesOf(const cIdentifiableObjectStateModelEvent& record) {
    ChangeMap changes;
    for (const auto& [id, change] : record.changes) changes[id] = {change.newFlags, change.oldFlags};
    return changes;
}

// A model with its records and image notices counted.
class cObjectStateModelTest : public testing::Test {
protected:
    void SetUp() override {
        model.stateChanged.addListener(1, [this](const cIdentifiableObjectStateModelEvent& record) {
            records.push_back(changesOf(record));
        });
        model.getTexture()->image()->imageChanged.addListener(
            1, [this](zemImaging::cImage*, unsigned, unsigned) { ++imageNotices; });
    }

    cVolumeAppIdentifiableObjectStateModel model;
    std::vector<ChangeMap> records;
    int imageNotices = 0;
};

TEST(cObjectStateNormalizeTest, EveryBitSetInBothDirections) {
    // Index: the bit set; on: implications added; off: Added clears all,
    // Visible takes Highlighted and Pinned with it.
    const std::array<int, 16> on = {0, 1, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
    const std::array<int, 16> off = {0, 15, 14, 15, 4, 15, 14, 15, 8, 15, 14, 15, 12, 15, 14, 15};
    const cVolumeAppIdentifiableObjectStateModel model;
    for (std::uint8_t flags = 0; flags < 16; ++flags) {
        SCOPED_TRACE(int{flags});
        std::uint8_t switchedOn = flags;
        // Works on its argument in place, hence the copy. Switched on, 8 becomes 11, because
        // Pinned needs Visible and Visible needs Added; switched off it stays 8, because nothing
        // builds on Pinned.
        model.normalizeFlags(switchedOn, true);
        EXPECT_EQ(switchedOn, on[flags]);
        std::uint8_t switchedOff = flags;
        model.normalizeFlags(switchedOff, false);
        EXPECT_EQ(switchedOff, off[flags]);
    }
}

TEST_F(cObjectStateModelTest, OperationsFromEveryNormalByte) {
    enum eOperation { ShowOn, ShowOff, HighlightOn, HighlightOff, PinOn, PinOff, AddedOff, SetAddedOn, SetAddedOff };
    struct sFromByte {
        std::uint8_t from;
        std::array<int, 9> after;
    };
    // The columns follow eOperation, so the two must keep the same order. In the row of 7, ShowOff
    // gives 1, since Highlighted goes with Visible. The row of 0 changes for SetAddedOn alone: an
    // identifier that is not added ignores the other flags. SetAddedOn also drops flags already
    // set, so 15 becomes 1.
    const sFromByte rows[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 1, 0}},       {1, {3, 1, 7, 1, 11, 1, 0, 1, 0}},
        {3, {3, 1, 7, 3, 11, 3, 0, 1, 0}},      {7, {7, 1, 7, 3, 15, 7, 0, 1, 0}},
        {11, {11, 1, 15, 11, 11, 3, 0, 1, 0}}, {15, {15, 1, 15, 11, 15, 7, 0, 1, 0}},
    };
    const std::uint16_t id = 513;
    for (const sFromByte& row : rows) {
        for (int operation = ShowOn; operation <= SetAddedOff; ++operation) {
            SCOPED_TRACE(testing::Message() << "from " << int{row.from} << ", operation " << operation);
            model.setState(id, row.from);
            records.clear();
            switch (operation) {
                case ShowOn: model.setVisible(id, true); break;
                case ShowOff: model.setVisible(id, false); break;
                case HighlightOn: model.setHighlighted(id, true); break;
                case HighlightOff: model.setHighlighted(id, false); break;
                case PinOn: model.changeState(id, zemMorphidex::ObjectStateBit::Pinned, true); break;
                case PinOff: model.changeState(id, zemMorphidex::ObjectStateBit::Pinned, false); break;
                case AddedOff: model.changeState(id, zemMorphidex::ObjectStateBit::Added, false); break;
                case SetAddedOn: model.setAdded(id, true); break;
                case SetAddedOff: model.setAdded(id, false); break;
            }
            const int after = row.after[static_cast<std::size_t>(operation)];
            EXPECT_EQ(model.getState(id), after);
            if (after == row.from) {
                EXPECT_TRUE(records.empty());
            } else {
                EXPECT_EQ(records, (std::vector<ChangeMap>{{{id, {after, row.from}}}}));
            }
        }
    }
}

TEST_F(cObjectStateModelTest, SetStateStoresNormalBytes) {
    const struct {
        std::uint8_t flags;
        int stored;
    } cases[] = {{4, 7}, {8, 11}, {2, 3}, {12, 15}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.flags});
        model.setState(9, 15);
        model.setState(9, c.flags);
        EXPECT_EQ(model.getState(9), c.stored);
        records.clear();
        // Passes the raw flags again, so the model has to compare their normal form with the
        // stored byte. Compared raw, 4 would differ from 7 and cause a record without a change.
        model.setState(9, c.flags);
        EXPECT_TRUE(records.empty());
    }
    EXPECT_TRUE(model.isAdded(9) == false && model.isVisible(9) == false);
    model.setState(9, 4);
    EXPECT_TRUE(model.isAdded(9) && model.isVisible(9) && model.isHighlighted(9));
    EXPECT_TRUE(model.hasState(9, 6));
    EXPECT_FALSE(model.hasState(9, zemMorphidex::ObjectStateBit::Pinned));
}

TEST_F(cObjectStateModelTest, BatchesFireTheirNetChangeOnce) {
    model.setState(1, 1);
    model.setState(2, 1);
    records.clear();

    model.beginBatch();
    model.setVisible(1, true);
    model.setVisible(1, false);
    model.endBatch();
    EXPECT_TRUE(records.empty());

    model.beginBatch();
    model.setVisible(1, true);
    model.beginBatch();
    model.setHighlighted(1, true);
    model.setVisible(2, true);
    model.endBatch();
    EXPECT_TRUE(records.empty());
    model.setVisible(2, false);
    model.setAdded(3, true);
    model.endBatch();
    // Identifier 1 went 1, 3, 7 and is reported once, from its byte before the batch to its last.
    // Identifier 2 went 1, 3, 1 and drops out; identifier 3 went from 0 to 1.
    EXPECT_EQ(records, (std::vector<ChangeMap>{{{1, {7, 1}}, {3, {1, 0}}}}));

    // Surplus ends are ignored: they add no record and leave the next batch working, so the total
    // is two records, one from above and one from the batch that follows.
    model.endBatch();
    model.endBatch();
    model.beginBatch();
    model.setVisible(2, true);
    model.endBatch();
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back(), (ChangeMap{{2, {3, 1}}}));
}

TEST_F(cObjectStateModelTest, WholeModelOperationsMatchAPlainLoop) {
    std::mt19937 random(65);
    const std::array<std::uint8_t, 7> normal = {0, 0, 1, 3, 7, 11, 15};
    std::vector<std::uint8_t> bytes(65536);
    for (std::uint32_t id = 0; id < 65536; ++id) bytes[id] = normal[random() % normal.size()];
    // Gives identifier 0 flags that hiding would change, to show that whole-model operations pass
    // over it: the expected loop starts at 1, and the image must keep 7 here.
    bytes[0] = 7;

    using Model = cVolumeAppIdentifiableObjectStateModel;
    struct sWholeCase {
        const char* name;
        std::uint8_t flags;  // normalised, as the model normalises; setBitForAll does not
        bool on;
        void (*run)(Model&);
    };
    const sWholeCase cases[] = {
        {"setAllVisible(true)", 3, true, [](Model& m) { m.setAllVisible(true); }},
        {"setAllVisible(false)", 14, false, [](Model& m) { m.setAllVisible(false); }},
        {"clearHighlights", 4, false, [](Model& m) { m.clearHighlights(); }},
        // Pinned alone: an added byte 1 becomes 9, not 11.
        {"setBitForAll(8, true)", 8, true, [](Model& m) { m.setBitForAll(8, true); }},
        {"setBitForAll(8, false)", 8, false, [](Model& m) { m.setBitForAll(8, false); }}};
    for (const sWholeCase& c : cases) {
        SCOPED_TRACE(c.name);
        model.clearAllStates();
        model.beginBatch();
        for (std::uint32_t id = 0; id < 65536; ++id) model.setState(static_cast<std::uint16_t>(id), bytes[id]);
        model.endBatch();
        records.clear();
        imageNotices = 0;

        ChangeMap expected;
        std::vector<std::uint8_t> after = bytes;
        for (std::uint32_t id = 1; id < 65536; ++id) {
            // Repeats the operation on a plain byte: hiding with 14 turns 15 into 1. The test for
            // 0 below keeps identifiers that are not added out of it; without it, 0 | 3 would
            // become 3.
            const std::uint8_t next = c.on ? (bytes[id] | c.flags) : (bytes[id] & ~c.flags);
            if (bytes[id] != 0 && next != bytes[id]) {
                expected[static_cast<std::uint16_t>(id)] = {next, bytes[id]};
                after[id] = next;
            }
        }
        c.run(model);

        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0], expected);
        EXPECT_EQ(imageNotices, 1);
        const std::uint8_t* image = model.getTexture()->image()->data();
        // The comparison can run straight through the image because its rows are 256 bytes without
        // padding, so the byte offset equals the identifier.
        EXPECT_TRUE(std::equal(after.begin(), after.end(), image));

        // Nothing left to change: still one image notice, no record.
        records.clear();
        imageNotices = 0;
        c.run(model);
        EXPECT_TRUE(records.empty());
        EXPECT_EQ(imageNotices, 1);
    }
}

TEST_F(cObjectStateModelTest, WholeModelChangesJoinTheOpenBatch) {
    model.setState(5, 3);
    model.setState(6, 1);
    records.clear();
    model.beginBatch();
    model.setVisible(6, true);
    // Whole-model changes merge per identifier with the open batch. Identifier 5 goes 3, 1, 3 and
    // leaves no entry; identifier 6 goes 1, 3, 1, 3 and is reported as 1 to 3.
    model.setAllVisible(false);
    model.setAllVisible(true);
    model.endBatch();
    EXPECT_EQ(records, (std::vector<ChangeMap>{{{6, {3, 1}}}}));
}

TEST_F(cObjectStateModelTest, FlagImageHoldsTheBytes) {
    const auto& texture = model.getTexture();
    // The bytes are bit sets, so blending neighbours would invent flags: halfway between 3 and 11
    // lies 7, which means Highlighted.
    EXPECT_EQ(texture->minifyFilter, zemGraphics::TextureFilter::Nearest);
    EXPECT_EQ(texture->magnifyFilter, zemGraphics::TextureFilter::Nearest);
    EXPECT_EQ(texture->wrapS, zemGraphics::TextureWrap::Clamp);
    EXPECT_EQ(texture->wrapT, zemGraphics::TextureWrap::Clamp);
    EXPECT_EQ(texture->updateMode, 2);
    const auto& image = texture->image();
    EXPECT_EQ(image->dimensions().width, 256);
    EXPECT_EQ(image->dimensions().height, 256);
    EXPECT_EQ(image->rowBytes(), 256u);

    // The high byte of the identifier is the row and the low byte the column, so 775 lies at x 7,
    // y 3. The flags 8 are stored as 11.
    model.setState(256 * 3 + 7, 8);
    std::uint8_t pixel = 0;
    ASSERT_TRUE(image->getPixel(7, 3, &pixel));
    EXPECT_EQ(pixel, 11);
    EXPECT_EQ(imageNotices, 1);
    model.setState(256 * 3 + 7, 11);
    EXPECT_EQ(imageNotices, 1);

    // Identifier 0 can hold flags, yet counts and lists leave it out: Visible is counted for 775
    // and 65535 only.
    model.setState(0, 3);
    model.setState(65535, 7);
    EXPECT_EQ(model.countWithState(zemMorphidex::ObjectStateBit::Visible), 2u);
    EXPECT_EQ(model.objectsWithState(zemMorphidex::ObjectStateBit::Added), (std::vector<std::uint16_t>{775, 65535}));
    EXPECT_EQ(model.countWithState(zemMorphidex::ObjectStateBit::Pinned), 1u);

    imageNotices = 0;
    records.clear();
    // Clears silently: neither the record listener nor the image listener hears of it, so a caller
    // that needs others to know has to tell them itself.
    model.clearAllStates();
    EXPECT_EQ(model.getState(0), 0);
    EXPECT_EQ(model.countWithState(0xFF), 0u);
    EXPECT_EQ(imageNotices, 0);
    EXPECT_TRUE(records.empty());
}

TEST_F(cObjectStateModelTest, CloneIsADetachedSnapshot) {
    model.setState(40, 7);
    records.clear();
    model.getTexture()->wrapS = zemGraphics::TextureWrap::Mirror;
    model.beginBatch();
    const auto clone = model.clone();
    auto& copy = static_cast<cVolumeAppIdentifiableObjectStateModel&>(*clone);
    EXPECT_NE(copy.getTexture(), model.getTexture());
    EXPECT_NE(copy.getTexture()->image(), model.getTexture()->image());
    // The wrap mode changed above comes along, while the update mode does not: it is 0 here, but 2
    // in a model's own texture.
    EXPECT_EQ(copy.getTexture()->wrapS, zemGraphics::TextureWrap::Mirror);
    EXPECT_EQ(copy.getTexture()->minifyFilter, zemGraphics::TextureFilter::Nearest);
    EXPECT_EQ(copy.getTexture()->updateMode, 0);
    EXPECT_EQ(copy.getState(40), 7);

    // No listeners, no batch of its own: a change fires at once, to nobody.
    int copyRecords = 0;
    copy.setVisible(40, false);
    EXPECT_EQ(copy.getState(40), 1);
    copy.stateChanged.addListener(2, [&](const cIdentifiableObjectStateModelEvent&) { ++copyRecords; });
    // Fires at once although the source's batch is still open. The hiding before it had no
    // listener to reach, so the count is 1.
    copy.setVisible(40, true);
    EXPECT_EQ(copyRecords, 1);
    model.endBatch();
    EXPECT_EQ(model.getState(40), 7);
    EXPECT_TRUE(records.empty());
}

// A listener object joined by a member function, to show the order.
struct sOrderProbe {
    std::vector<int>* calls;
    void onChanged(const cIdentifiableObjectStateModelEvent&) { calls->push_back(1); }
};

TEST_F(cObjectStateModelTest, ConnectionsHearBeforeFunctionListenersAndOwnersLeaveTogether) {
    std::vector<int> calls;
    sOrderProbe probe{&calls};
    // This listener is added before the member function is connected, yet runs after it, so the
    // order of joining does not decide between the two kinds. Within the functions, 7 runs before
    // 8, as they were added.
    model.stateChanged.addListener(7, [&](const cIdentifiableObjectStateModelEvent&) { calls.push_back(2); });
    model.stateChanged.connect(&probe, &sOrderProbe::onChanged);
    model.stateChanged.addListener(8, [&](const cIdentifiableObjectStateModelEvent&) { calls.push_back(3); });
    model.setAdded(2, true);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    model.stateChanged.removeListener(7);
    model.stateChanged.disconnect(&probe, &sOrderProbe::onChanged);
    calls.clear();
    model.setAdded(2, false);
    EXPECT_EQ(calls, (std::vector<int>{3}));
}

}  // namespace
