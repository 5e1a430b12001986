#pragma once

#include <memory>

namespace zemCore {
class cProgress;
}

// The process-wide switches of a dataset load, which every dataset manifest
// reads. The dataset manager writes them at the start of each load, before
// any reader runs, and they keep their values until the next load sets them
// again. Flags are atomic; the hash progress is written only while no
// manifest is in use.
namespace Lumivor {

// No manifest is downloaded, every local dataset counts as complete and no
// stray file is removed.
void setOverrideManifests(bool override);
bool isOverrideManifests();
// The manifests report their diagnostic lines (as suppressed information).
void setVerboseDatasetLoad(bool verbose);
bool isVerboseDatasetLoad();
// Completeness tests compare content hashes from the start.
void setVerifyDatasetHashes(bool verify);
bool isVerifyDatasetHashes();
// The progress of the running load, on which hash verification reports;
// may be empty.
void setHashProgress(std::shared_ptr<zemCore::cProgress> progress);
std::shared_ptr<zemCore::cProgress> getHashProgress();

}  // namespace Lumivor
