#include "ui/menus/cKeyAccelerator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zemUI::cKeyAccelerator;
using zemUI::KeyType;

// The application keeps its accelerators by shared pointer beside its
// menus; each holds the key it was made for and nothing else.
TEST(cKeyAcceleratorTest, KeepsItsKeyAndIsSharedByItsMakers) {
    for (const KeyType key : {KeyType{'A'}, KeyType{'Z'}, KeyType{'0'}, zemUI::kEscapeKey, KeyType{0}, KeyType{-1}}) {
        SCOPED_TRACE(key);
        const auto accelerator = std::make_shared<cKeyAccelerator>(key);
        EXPECT_EQ(accelerator->getKey(), key);
        EXPECT_EQ(accelerator->shared_from_this(), accelerator);
    }
}

}  // namespace
