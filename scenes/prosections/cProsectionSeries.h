#pragma once

#include "scenes/prosections/cCustomDirectoryTree.h"

#include "volume/cDatasetObjectFactory.h"

#include "core/cBuffer.h"
#include "core/cVersion.h"
#include "core/text/cString.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"

#include <memory>
#include <vector>

namespace zemCrypto {
class cNEEncryptionKey;
}
namespace zemGraphics {
class cSeparator;
}
namespace zemImaging {
class cImage;
}
namespace zemMorphidex {
class cMorphidex;
}

namespace zemVolumeApp {

class cProsection;

// The prosections of a prosection-series dataset: read from the files its
// description lists, arranged in the directory tree of its "directory"
// member, grouped under one scene node, and given the dataset's content
// key. Made and set up on the dataset's loading thread, then read on the
// main thread; no lock of its own. Held by its dataset for as long as that
// lives.
class cProsectionSeries : public cProsectionSeriesInterface {
public:
    using DirectoryTree = zemUtilities::cCustomDirectoryTree<cProsection>;

    // Reads every prosection file in list order, each relative to the
    // dataset folder; a file that cannot be read or parsed, or whose top
    // level is no object, ends the construction with an exception naming it.
    explicit cProsectionSeries(const sProsectionSeriesSource& source);
    cProsectionSeries(const cProsectionSeries&) = delete;
    cProsectionSeries& operator=(const cProsectionSeries&) = delete;
    ~cProsectionSeries() override;

    zemCore::cString getIdentifier() const override { return mIdentifier; }
    zemCore::cString getName() const { return mName; }
    zemCore::cString getDescription() const { return mDescription; }
    zemCore::cVersion getVersion() const { return mVersion; }
    const std::vector<std::shared_ptr<cProsection>>& getProsections() const { return mProsections; }
    // Exact, case-sensitive; empty when no prosection has the identifier.
    std::shared_ptr<cProsection> findProsection(const zemCore::cString& identifier) const;
    bool holdsProsection(const cProsectionInterface& prosection) const override;
    // Empty for a series without prosections.
    const std::shared_ptr<DirectoryTree>& getDirectoryTree() const { return mDirectoryTree; }
    // "Prosection Series - " and the name, over every prosection's root node
    // in series order; made on the first call, empty without prosections.
    std::shared_ptr<zemGraphics::cSeparator> getSceneNode();
    // Loaded on the first call that succeeds; empty without a thumbnail. A
    // failed load throws the image loader's exception and is tried again
    // next time.
    std::shared_ptr<zemImaging::cImage> getThumbnailImage();

    // Gives every prosection pin with a structure identifier the term
    // database's structure (none when it does not know it), from which the
    // pin takes its label; the pins' structures stay marked unavailable.
    void bindPinStructures(const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase) override;

    // Derives the AES-256 key from the key text and the 8-byte salt and
    // gives it to every prosection. The text is overwritten and dropped
    // once the key is derived. When the derivation fails, no prosection
    // gets a key (their encrypted models then refuse to load) and a Warning
    // names the dataset.
    void setEncryptionKey(const zemCore::cString& keyText, const zemCore::cBuffer<unsigned char, int>& salt) override;
    // The key text as UTF-8 bytes.
    void setEncryptionKey(const char* keyTextBegin, const char* keyTextEnd,
                          const zemCore::cBuffer<unsigned char, int>& salt);
    const std::shared_ptr<const zemCrypto::cNEEncryptionKey>& getEncryptionKey() const { return mEncryptionKey; }

private:
    zemCore::cString mIdentifier;
    zemCore::cString mName;
    zemCore::cString mDescription;
    zemCore::cVersion mVersion;
    zemIO::cURI mThumbnail;
    std::shared_ptr<zemImaging::cImage> mThumbnailImage;
    std::vector<std::shared_ptr<cProsection>> mProsections;
    std::shared_ptr<const zemCrypto::cNEEncryptionKey> mEncryptionKey;
    zemIO::cUNCPath mFolder;
    std::shared_ptr<zemGraphics::cSeparator> mSceneNode;
    std::shared_ptr<DirectoryTree> mDirectoryTree;
};

}  // namespace zemVolumeApp
