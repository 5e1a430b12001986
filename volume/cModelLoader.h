#pragma once

#include "core/EventBase.h"
#include "core/cBuffer.h"
#include "core/text/cString.h"
#include "core/threads/cPartitionedRunnable.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zemCore {
class cExceptionBase;
class cProgress;
}
namespace zemCrypto {
class cNEEncryptionKey;
}
namespace zemIO {
class cInputStreamProducer;
}

namespace zemVolumeApp {

class cMeshModel;

// Reads the models of a dataset, one file per model identifier ("m%04d.iv",
// then "m%04d.obj", or "m%04d.enc" with a content key), from a primary and
// a fallback producer, and hands each model to the listeners of
// modelLoaded. Fewer than five models are read on the calling thread; more
// by it and three workers ("cModelLoader[1]" to "[3]"), which take
// identifiers in list order. Serves one load: made, loaded, destroyed.
class cModelLoader : public zemCore::cPartitionedRunnable {
public:
    static constexpr std::uint32_t workerCount = 4;

    // Each model read, on the thread that read it, one at a time under the
    // loader's lock (not recursive: a listener must not call the loader).
    zemCore::EventBase<std::shared_ptr<cMeshModel>> modelLoaded;

    // The progress may be empty.
    explicit cModelLoader(std::shared_ptr<zemCore::cProgress> progress);
    ~cModelLoader() override;

    // The key of enciphered model files: the pass phrase (UTF-8 bytes) with
    // a copy of the salt, derived for 256 bits. Switches the loader to
    // "m%04d.enc" files.
    void setContentKey(const std::vector<std::uint8_t>& passPhrase, const zemCore::cBuffer<unsigned char, int>& salt);

    // Reads every listed model and returns once all are delivered; identifier
    // 0 and a model without a file are skipped. The progress runs from 0 to 1
    // (untouched for an empty list). A reader's failure leaves at once on the
    // calling thread; on the workers it is thrown once all have finished,
    // the others having read the rest.
    void loadModels(const std::vector<std::uint16_t>& identifiers,
                    std::shared_ptr<zemIO::cInputStreamProducer> primary,
                    std::shared_ptr<zemIO::cInputStreamProducer> fallback);

    // The names a model file is looked for under, in order.
    static std::vector<zemCore::cString> candidateNames(std::uint16_t identifier, bool enciphered);

protected:
    void prepare() override {}
    void runPartition(std::uint8_t partition) override;
    void finish() override {}

private:
    // Empty when no candidate exists in either producer.
    std::shared_ptr<cMeshModel> loadModel(std::uint16_t identifier, const std::vector<zemCore::cString>& names,
                                          const std::shared_ptr<zemIO::cInputStreamProducer>& primary,
                                          const std::shared_ptr<zemIO::cInputStreamProducer>& fallback,
                                          const std::shared_ptr<zemCrypto::cNEEncryptionKey>& key);
    void deliver(const std::shared_ptr<cMeshModel>& model);
    void keepWorkerFailure(const zemCore::cExceptionBase& failure);

    std::mutex mMutex;
    std::shared_ptr<zemCore::cProgress> mProgress;
    // Guarded by mMutex while the workers run.
    std::size_t mNextIndex = 0;
    std::vector<std::uint16_t> mIdentifiers;
    std::shared_ptr<zemIO::cInputStreamProducer> mPrimaryProducer;
    std::shared_ptr<zemIO::cInputStreamProducer> mFallbackProducer;
    std::shared_ptr<zemCrypto::cNEEncryptionKey> mContentKey;
    // The first failure of a worker; guarded by mMutex.
    std::unique_ptr<zemCore::cExceptionBase> mWorkerFailure;
};

}  // namespace zemVolumeApp
