#include "io/RootPath.h"

#include "io/InputStreamProducerFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Read while this file's static objects are made, before main and in an
// order against the library's static objects that the language leaves open.
struct sStartState {
    std::string rootText;
    bool rootIsAbsoluteDirectory = false;
    bool resourceProducerRegistered = true;
};

sStartState probeStartState() {
    return {zemIO::rootPath().toString().toStdString(),
            zemIO::rootPath().isAbsolute() && zemIO::rootPath().isDirectory(),
            zemIO::getRegisteredResourceProducer() != nullptr};
}

const sStartState gStartState = probeStartState();

}  // namespace

TEST(RootPathTest, IsTheParsedRootBeforeMainAndTheResourceSlotIsEmpty) {
    EXPECT_EQ(gStartState.rootText, "/");
    EXPECT_TRUE(gStartState.rootIsAbsoluteDirectory);
    EXPECT_FALSE(gStartState.resourceProducerRegistered);
}

TEST(RootPathTest, HasNoComponentsBeyondTheRoot) {
    const zemIO::cPath& root = zemIO::rootPath();
    EXPECT_EQ(&root, &zemIO::rootPath());
    EXPECT_TRUE(root.isRoot());
    EXPECT_EQ(root, zemIO::cPath(zemCore::cString(u"/")));
    EXPECT_TRUE(root.getName().isEmpty());
    EXPECT_TRUE(root.getParent().isEmpty());
}
