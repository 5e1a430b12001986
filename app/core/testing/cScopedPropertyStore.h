#pragma once

#include "app/core/cPropertyStore.h"

namespace LumivorTest {

// An empty property store that cPropertyStore::instance() answers while this
// object lives; the store installed before comes back afterwards. For one
// test on the main thread.
class cScopedPropertyStore {
public:
    cScopedPropertyStore() : mPrevious(Lumivor::cPropertyStore::install(&mStore)) {}
    ~cScopedPropertyStore() { Lumivor::cPropertyStore::install(mPrevious); }
    cScopedPropertyStore(const cScopedPropertyStore&) = delete;
    cScopedPropertyStore& operator=(const cScopedPropertyStore&) = delete;

    Lumivor::cPropertyStore& store() { return mStore; }

private:
    Lumivor::cPropertyStore mStore;
    Lumivor::cPropertyStore* mPrevious;
};

}  // namespace LumivorTest
