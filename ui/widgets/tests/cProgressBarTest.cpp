/*
 * Checks that a progress bar announces a change of its progress by pointer identity, passing the
 * new and the old one, and that it asks the factory for its own kind of peer.
 */
#include "ui/widgets/cProgressBar.h"

#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cProgress;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestContainer;

// Six calls give four events: null on a new bar and the repeated first are silent. The recorded
// raw pointers stay comparable because the test holds all three records until the end.
TEST(cProgressBarTest, SetProgressFiresOnlyForAnotherPointerWithNewAndOld) {
    auto bar = std::make_shared<cProgressBar>();
    std::vector<std::pair<cProgress*, cProgress*>> fired;
    bar->progressChanged.addListener(1, [&](std::shared_ptr<cProgress> now, std::shared_ptr<cProgress> old) {
        fired.emplace_back(now.get(), old.get());
    });
    auto first = std::make_shared<cProgress>();
    auto second = std::make_shared<cProgress>();

    bar->setProgress(nullptr);
    bar->setProgress(first);
    bar->setProgress(first);
    // An equal record is still another progress.
    auto copy = std::make_shared<cProgress>(*first);
    // The copy has equal contents but another address, so comparing by value would lose this
    // event.
    bar->setProgress(copy);
    bar->setProgress(second);
    bar->setProgress(nullptr);

    const std::vector<std::pair<cProgress*, cProgress*>> expected = {
        {first.get(), nullptr}, {copy.get(), first.get()}, {second.get(), copy.get()}, {nullptr, second.get()}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(bar->getProgress(), nullptr);
    EXPECT_EQ(bar->getOrientation(), 1);
}

TEST(cProgressBarTest, GetsItsOwnPeerFromTheFactory) {
    cRecordingPeerScope scope;
    auto parent = std::make_shared<cTestContainer>("parent");
    parent->insertComponent(std::make_shared<cProgressBar>(), 0);
    EXPECT_EQ(scope.log(), (zemUITest::tPeerLog{"parent peer", "progressBar peer"}));
}

}  // namespace
