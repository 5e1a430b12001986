#include "ui/layout/cCardLayoutManager.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemUITest {
namespace {

class cCardLayoutManagerTest : public cLayoutTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            cards.push_back(makeChild());
            container->insertComponent(cards.back(), 9);
        }
        resize(*container, 300, 200);
        layout->selectedCardWillChange.addHandler([this](size_t from, size_t to, bool& refused) {
            events.push_back("will " + std::to_string(from) + " " + std::to_string(to));
            refused = refuse;
        });
        layout->selectedCardChanged.addHandler(
            [this](size_t index) { events.push_back("changed " + std::to_string(index)); });
    }

    std::vector<bool> visibility() const {
        std::vector<bool> visible;
        for (const auto& card : cards) visible.push_back(card->isVisible());
        return visible;
    }

    std::shared_ptr<cCardLayoutManager> layout = std::make_shared<cCardLayoutManager>();
    std::shared_ptr<cTestContainer> container = makeContainer(layout);
    std::vector<std::shared_ptr<cCountingComponent>> cards;
    std::vector<std::string> events;
    bool refuse = false;
};

TEST_F(cCardLayoutManagerTest, FirstChildIsSelectedAndTheOthersHidden) {
    EXPECT_EQ(layout->getSelectedCard(), 0u);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false}));
    for (const auto& card : cards) EXPECT_EQ(card->getBounds(), Rectangle<int>(0, 0, 300, 200));
}

TEST_F(cCardLayoutManagerTest, SelectingHidesTheOldCardAndShowsTheNew) {
    std::vector<std::string> visibleEvents;
    cards[0]->visibleChanged.addHandler([&](bool v) { visibleEvents.push_back(v ? "0 shown" : "0 hidden"); });
    cards[2]->visibleChanged.addHandler([&](bool v) { visibleEvents.push_back(v ? "2 shown" : "2 hidden"); });
    layout->setSelectedCard(2);
    EXPECT_EQ(events, (std::vector<std::string>{"will 0 2", "changed 2"}));
    EXPECT_EQ(visibleEvents, (std::vector<std::string>{"0 hidden", "2 shown"}));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, true}));
}

TEST_F(cCardLayoutManagerTest, RefusedOrRepeatedSelectionChangesNothing) {
    refuse = true;
    layout->setSelectedCard(2);
    EXPECT_EQ(events, std::vector<std::string>{"will 0 2"});
    EXPECT_EQ(layout->getSelectedCard(), 0u);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false}));

    events.clear();
    const int calls = cards[0]->setBoundsCalls;
    layout->setSelectedCard(0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(cards[0]->setBoundsCalls, calls);
}

TEST_F(cCardLayoutManagerTest, RemovingFollowsTheIndex) {
    layout->setSelectedCard(2);
    container->removeComponent(cards[2]);
    EXPECT_EQ(layout->getSelectedCard(), 1u);
    EXPECT_TRUE(cards[1]->isVisible());
    container->removeAllComponents();
    EXPECT_EQ(layout->getSelectedCard(), cCardLayoutManager::kNoCard);
}

TEST_F(cCardLayoutManagerTest, CardHeldByItsMaximumIsCentred) {
    cards[0]->setMaximumSize({100, 50});
    EXPECT_EQ(cards[0]->getBounds(), Rectangle<int>(100, 75, 100, 50));
}

TEST_F(cCardLayoutManagerTest, PreferredSizeFollowsTheSelectedCard) {
    auto peer = container->recordingPeer();
    ASSERT_NE(peer, nullptr);
    peer->changeNativeInsets({1, 1, 1, 1});
    container->setMinimumSize({0, 0});
    container->setMaximumSize({kUnlimited, kUnlimited});
    layout->setSelectedCard(1);
    cards[1]->setPreferredSize({200, 100});
    EXPECT_EQ(container->getPreferredSize(), Dimension2<int>(202, 102));
    // A card that is not selected does not count.
    cards[2]->setPreferredSize({400, 300});
    EXPECT_EQ(container->getPreferredSize(), Dimension2<int>(202, 102));
}

TEST(cCardLayoutManagerAloneTest, NoCardSelectedLeavesThePreferredSize) {
    cRecordingPeerScope peers;
    auto layout = std::make_shared<cCardLayoutManager>();
    auto container = makeContainer(layout);
    container->setPreferredSize({7, 8});
    layout->updatePreferredSize();
    EXPECT_EQ(container->getPreferredSize(), Dimension2<int>(7, 8));
    EXPECT_EQ(layout->getSelectedCard(), cCardLayoutManager::kNoCard);
}

}  // namespace
}  // namespace zemUITest
