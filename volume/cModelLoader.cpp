/*
 * Finds, reads and prepares one mesh per model identifier and hands each finished model to the
 * modelLoaded listeners. loadModels stores the request, then either walks the list itself or calls
 * run(), whose partitions draw identifiers from one shared index. Both paths go through loadModel,
 * which ends in deliver. The mutex covers the index, the kept failure, progress and event firing,
 * while file reading stays outside it so that workers can read in parallel. A content key has to
 * be set before loadModels, because workers read it without the lock.
 */
#include "volume/cModelLoader.h"

#include "volume/cMeshModel.h"

#include "canvas/image/cCompressedImage.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "geometry/cIvMeshIO.h"
#include "geometry/cObjMeshIO.h"
#include "geometry/cTriangleMesh.h"
#include "io/cBufferInputStream.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cNEEncryptionKey.h"
#include "io/cURI.h"
#include "io/readEncryptedStream.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace zemVolumeApp {

namespace {

// Fewer models than this are read on the calling thread.
constexpr std::size_t ModelLoaderThreadedCount = 5;
// Progress moves only by more than this.
constexpr float ModelLoaderProgressStep = 0.01f;
// The renderer builds a static mesh's buffers once and frees its arrays.
constexpr std::int32_t ModelLoaderStaticMeshMode = 1;

}  // namespace

cModelLoader::cModelLoader(std::shared_ptr<zemCore::cProgress> progress)
    : cPartitionedRunnable(workerCount, zemCore::cString(u"cModelLoader")), mProgress(std::move(progress)) {}

cModelLoader::~cModelLoader() = default;

// The number is padded to four digits but not cut: 7 gives "m0007.iv" then "m0007.obj", and 12345
// gives "m12345.iv". With a key there is one candidate, so plain files are then not looked for.
std::vector<zemCore::cString> cModelLoader::candidateNames(std::uint16_t identifier, bool enciphered) {
    if (enciphered) return {zemCore::cString::format("m%04d.enc", identifier)};
    return {zemCore::cString::format("m%04d.iv", identifier), zemCore::cString::format("m%04d.obj", identifier)};
}

void cModelLoader::setContentKey(const std::vector<std::uint8_t>& passPhrase,
                                 const zemCore::cBuffer<unsigned char, int>& salt) {
    auto key = std::make_shared<zemCrypto::cNEEncryptionKey>(
        zemCore::cString(std::string(passPhrase.begin(), passPhrase.end())));
    // The salt goes in before deriveKey because the derived key depends on it.
    key->setSalt(salt);
    // A key that does not derive fails where a file is deciphered, naming
    // the file.
    key->deriveKey(zemCrypto::KeySize::Bits256);
    // Stored last, since a non-null key is what switches the loader to enciphered names.
    mContentKey = std::move(key);
}

void cModelLoader::loadModels(const std::vector<std::uint16_t>& identifiers,
                              std::shared_ptr<zemIO::cInputStreamProducer> primary,
                              std::shared_ptr<zemIO::cInputStreamProducer> fallback) {
    if (identifiers.empty()) return;
    if (mProgress && mProgress->progress() != 0.0f) mProgress->setProgress(0.0f);
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mIdentifiers = identifiers;
        mNextIndex = 0;
        mPrimaryProducer = std::move(primary);
        mFallbackProducer = std::move(fallback);
    }
    // Four identifiers stay on this thread, five go to run(). Zeros count here too, as the list is
    // not filtered first.
    if (identifiers.size() < ModelLoaderThreadedCount) {
        for (const std::uint16_t identifier : identifiers) {
            {
                std::lock_guard<std::mutex> guard(mMutex);
                // Advanced here as well because deliver computes progress from it: the second of
                // four identifiers reports 2/4 = 0.5. Counting before the zero test lets skipped
                // entries move the fraction too.
                ++mNextIndex;
            }
            if (identifier == 0) continue;
            loadModel(identifier, candidateNames(identifier, mContentKey != nullptr), mPrimaryProducer,
                      mFallbackProducer, mContentKey);
        }
    } else {
        run();
        std::lock_guard<std::mutex> guard(mMutex);
        // Read after run() has returned; the throw leaves before the closing progress step below.
        if (mWorkerFailure) throw zemCore::cExceptionBase(*mWorkerFailure);
    }
    // Deliver reports only for models that were read, and only in steps above the threshold, so a
    // list ending in absent files would otherwise stop short of 1.
    if (mProgress && mProgress->progress() != 1.0f) mProgress->setProgress(1.0f);
}

// The partition number is ignored: each worker takes the next identifier when it is free, so one
// large file does not hold up a fixed share of the list.
void cModelLoader::runPartition(std::uint8_t) {
    for (;;) {
        std::uint16_t identifier = 0;
        std::vector<zemCore::cString> names;
        {
            std::lock_guard<std::mutex> guard(mMutex);
            if (mNextIndex == mIdentifiers.size()) return;
            // Reading and advancing under one lock gives each list entry to exactly one worker.
            identifier = mIdentifiers[mNextIndex++];
            // Not a model: the worker goes on with the next identifier.
            if (identifier == 0) continue;
            names = candidateNames(identifier, mContentKey != nullptr);
        }
        // Kept here rather than left to the base, which would stop the
        // workers that have not started yet: the others read the rest.
        try {
            // Must run with the lock released, since deliver takes the same non-recursive mutex
            // and would deadlock.
            loadModel(identifier, names, mPrimaryProducer, mFallbackProducer, mContentKey);
        } catch (const zemCore::cExceptionBase& error) {
            keepWorkerFailure(error);
            // A worker that failed takes no further identifiers.
            return;
        } catch (const std::exception& error) {
            keepWorkerFailure(zemCore::cExceptionBase(zemCore::cString(error.what())));
            return;
        }
    }
}

// First means first to reach the lock, not first in list order; later failures are dropped.
void cModelLoader::keepWorkerFailure(const zemCore::cExceptionBase& failure) {
    std::lock_guard<std::mutex> guard(mMutex);
    if (!mWorkerFailure) mWorkerFailure = std::make_unique<zemCore::cExceptionBase>(failure);
}

std::shared_ptr<cMeshModel> cModelLoader::loadModel(std::uint16_t identifier,
                                                    const std::vector<zemCore::cString>& names,
                                                    const std::shared_ptr<zemIO::cInputStreamProducer>& primary,
                                                    const std::shared_ptr<zemIO::cInputStreamProducer>& fallback,
                                                    const std::shared_ptr<zemCrypto::cNEEncryptionKey>& key) {
    zemIO::cInputStreamProducer* producer = nullptr;
    zemCore::cString name;
    for (const zemCore::cString& candidate : names) {
        const zemIO::cURI uri(candidate, true);
        // Name order outranks producer order: "m0007.iv" in the fallback is chosen over
        // "m0007.obj" in the primary.
        if (primary && primary->exists(uri)) {
            producer = primary.get();
        } else if (fallback && fallback->exists(uri)) {
            producer = fallback.get();
        }
        if (producer) {
            name = candidate;
            break;
        }
    }
    // Leaves without deliver, so an absent model fires no event and moves no progress.
    if (!producer) return nullptr;

    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    if (key) {
        std::unique_ptr<zemIO::cInputStream> stream = producer->open(zemIO::cURI(name, true));
        if (!stream) return nullptr;
        std::shared_ptr<zemCore::cBuffer<unsigned char, int>> plain;
        try {
            plain = zemCrypto::readEncryptedStream(*stream, *key);
        } catch (const zemCore::cExceptionBase& error) {
            throw zemCore::cExceptionBase(error.message + u" (model file '" + name + u"')");
        }
        // The deciphered bytes are parsed from memory, and always by the Iv reader, since the
        // ".enc" name does not tell the format.
        zemIO::cBufferInputStream bytes(std::move(plain));
        ulkGeometry::cIvMeshIO::read(*mesh, name, bytes, producer);
    } else if (name.endsWithIgnoreCase(zemCore::cString(u".iv"))) {
        ulkGeometry::cIvMeshIO::read(*mesh, *producer, name);
    } else if (name.endsWithIgnoreCase(zemCore::cString(u".obj"))) {
        ulkGeometry::cObjMeshIO::read(*mesh, *producer, name);
    }
    mesh->unifyVertexIndices();
    // The models are static meshes, ordered for the vertex cache at their
    // first build: made here, on the loading threads, that order no longer
    // stands on the first frame's path (about half of the main thread's
    // share of the full sample's first frame).
    mesh->prepareVertexCacheOrder();

    auto model = std::make_shared<cMeshModel>(name, identifier, std::move(mesh));
    zemGraphics::cTriangleMeshNode& node = *model->getTriangleMeshNode();
    // Set once the mesh is complete: in this mode its arrays are freed after the first build, so
    // work on the vertices belongs above.
    node.updateMode = ModelLoaderStaticMeshMode;
    // Textures without an image, or with a compressed one, keep their mipmap setting.
    if (const auto texture = node.texture();
        texture && texture->image() && !dynamic_cast<const zemImaging::cCompressedImage*>(texture->image().get()))
        texture->mipmapLevels = 0;
    deliver(model);
    return model;
}

void cModelLoader::deliver(const std::shared_ptr<cMeshModel>& model) {
    std::lock_guard<std::mutex> guard(mMutex);
    if (mProgress && !mIdentifiers.empty()) {
        // The index counts identifiers taken, not finished: if four workers each hold one of ten,
        // the first delivery reports 0.4.
        const float fraction = static_cast<float>(mNextIndex) / static_cast<float>(mIdentifiers.size());
        // With 150 identifiers, one step of 1/150 (about 0.0067) is held back and two (about
        // 0.0133) are reported.
        if (std::fabs(fraction - mProgress->progress()) > ModelLoaderProgressStep) {
            const float clamped = std::clamp(fraction, 0.0f, 1.0f);
            if (clamped != mProgress->progress()) mProgress->setProgress(clamped);
        }
    }
    modelLoaded.fire(model);
}

}  // namespace zemVolumeApp
