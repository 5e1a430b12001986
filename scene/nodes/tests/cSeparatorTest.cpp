/*
 * Checks the separator node's defaults, its pass mode and its sole ownership of the render
 * delegate, which is observed by counting destructor calls.
 */
#include "scene/nodes/cSeparator.h"

#include <gtest/gtest.h>

namespace {

using zemCore::cString;
using zemGraphics::cSeparator;
using zemGraphics::cSeparatorRenderDelegate;
using zemGraphics::RenderState;

class cCountedDelegate : public cSeparatorRenderDelegate {
public:
    // The counter is held by reference and written from the destructor, so it must outlive the
    // separator.
    explicit cCountedDelegate(int& destroyed) : mDestroyed(destroyed) {}
    ~cCountedDelegate() override { ++mDestroyed; }
    void beforeSubtree(cSeparator&, RenderState&) override {}
    void afterSubtree(cSeparator&, RenderState&) override {}

private:
    int& mDestroyed;
};

TEST(cSeparatorTest, ANewSeparatorVisitsEveryPassAndDumpsOnlyTheBase) {
    const auto separator = cSeparator::create();
    EXPECT_EQ(separator->nodeType(), zemGraphics::NodeType::Separator);
    EXPECT_EQ(separator->passMode(), 3);
    EXPECT_EQ(separator->renderDelegate(), nullptr);
    EXPECT_EQ(separator->properties(true).size(), 3u) << "nodeType, enabled, hitTestingEnabled";
    EXPECT_TRUE(separator->describe("", cString("\n")).isEmpty());

    // The narrow constructor reads its text as UTF-8: the two bytes C3 A4 become the single
    // character U+00E4.
    const cSeparator fromUtf8("Kn\xC3\xA4uel");
    EXPECT_TRUE(fromUtf8.name() == cString(u"Kn\u00E4uel"));
    EXPECT_EQ(fromUtf8.passMode(), 3);
}

TEST(cSeparatorTest, TheSeparatorOwnsItsDelegate) {
    int destroyed = 0;
    {
        const auto separator = cSeparator::create(cString("group"));
        separator->setRenderDelegate(std::make_unique<cCountedDelegate>(destroyed));
        // Setting a second delegate destroys the first at once, so the count is 1 here; leaving
        // the block destroys the separator and its current delegate, which makes 2.
        separator->setRenderDelegate(std::make_unique<cCountedDelegate>(destroyed));
        EXPECT_EQ(destroyed, 1) << "the replaced delegate";
        EXPECT_NE(separator->renderDelegate(), nullptr);
        separator->setPassMode(1);
        EXPECT_EQ(separator->passMode(), 1);
    }
    EXPECT_EQ(destroyed, 2) << "deleted with its separator";
}

}  // namespace
