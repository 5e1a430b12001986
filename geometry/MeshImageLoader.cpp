/*
 * Keeps one loader for the whole process behind a mutex; callers get a copy, so they run it
 * without holding the lock.
 */
#include "geometry/MeshImageLoader.h"

#include <mutex>

namespace ulkGeometry {

namespace {

struct sSlot {
    std::mutex lock;
    MeshImageLoader loader;
};

sSlot& slot() {
    static sSlot instance;
    return instance;
}

}  // namespace

void setMeshImageLoader(MeshImageLoader loader) {
    std::lock_guard held(slot().lock);
    slot().loader = std::move(loader);
}

MeshImageLoader getMeshImageLoader() {
    std::lock_guard held(slot().lock);
    return slot().loader;
}

}  // namespace ulkGeometry
