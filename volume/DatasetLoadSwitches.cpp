/*
 * Three independent atomic flags, all false at the start, and one shared progress pointer hold the
 * settings that a dataset load hands to its readers.
 */
#include "volume/DatasetLoadSwitches.h"

#include "core/cProgress.h"

#include <atomic>

namespace Lumivor {
namespace {

std::atomic<bool> gOverrideManifests{false};
std::atomic<bool> gVerboseDatasetLoad{false};
std::atomic<bool> gVerifyDatasetHashes{false};

// Built on the first call, so it exists however early that call comes. Setter and getter share
// this one object through the reference; unlike the flags, the pointer is not atomic.
std::shared_ptr<zemCore::cProgress>& hashProgress() {
    static std::shared_ptr<zemCore::cProgress> progress;
    return progress;
}

}  // namespace

void setOverrideManifests(bool override) {
    gOverrideManifests = override;
}

bool isOverrideManifests() {
    return gOverrideManifests;
}

void setVerboseDatasetLoad(bool verbose) {
    gVerboseDatasetLoad = verbose;
}

bool isVerboseDatasetLoad() {
    return gVerboseDatasetLoad;
}

void setVerifyDatasetHashes(bool verify) {
    gVerifyDatasetHashes = verify;
}

bool isVerifyDatasetHashes() {
    return gVerifyDatasetHashes;
}

void setHashProgress(std::shared_ptr<zemCore::cProgress> progress) {
    hashProgress() = std::move(progress);
}

std::shared_ptr<zemCore::cProgress> getHashProgress() {
    return hashProgress();
}

}  // namespace Lumivor
