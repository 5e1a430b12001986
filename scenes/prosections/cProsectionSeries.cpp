/*
 * Reads all prosection files of a series at construction and then serves them as a group: lookup,
 * a common scene node, pin structures and the content key. The constructor fills the prosection
 * list before it builds the directory tree from it, and no method here changes the list
 * afterwards. The scene node and the thumbnail are made on first request and kept. The key is
 * derived once and handed to each prosection, which needs it before it loads an encrypted model.
 */
#include "scenes/prosections/cProsectionSeries.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"

#include "volume/cDataset.h"
#include "volume/cDatasetObjectFactory.h"

#include "canvas/image/ImageLoading.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "host/crypto/crypto.h"
#include "io/cFile.h"
#include "io/cNEEncryptionKey.h"
#include "io/nativePath.h"
#include "scene/nodes/cSeparator.h"
#include "system/JsonFile.h"
#include "termdb/cMorphidex.h"
#include "termdb/cStructure.h"

#include <algorithm>
#include <string>

namespace zemVolumeApp {

namespace {

json11::Json readProsectionFile(const zemIO::cUNCPath& location) {
    json11::Json prosection = zemUtilities::readJsonFile(zemIO::cFile(location));
    // Valid JSON such as an array must be refused here: key lookups on it would give empty values,
    // and a nameless prosection would result without any error.
    if (!prosection.is_object())
        throw zemCore::cExceptionBase("Prosection file '" + zemIO::displayPathText(location) +
                                      "' does not hold a JSON object.");
    return prosection;
}

}  // namespace

cProsectionSeries::cProsectionSeries(const sProsectionSeriesSource& source)
    : mIdentifier(source.identifier),
      mName(source.name),
      mDescription(source.description),
      mVersion(source.version),
      mThumbnail(source.thumbnail),
      mFolder(source.baseFolder) {
    for (const zemIO::cUNCPath& path : source.prosectionPaths) {
        const zemIO::cUNCPath location = zemImaging::datasetFileLocation(mFolder, path);
        // The prosection gets the folder of its own file, not the series' folder, so the names
        // inside it resolve beside it. An exception from any one file ends the construction of the
        // whole series.
        mProsections.push_back(std::make_shared<cProsection>(readProsectionFile(location), location.getParent()));
    }
    mDirectoryTree = zemUtilities::buildProsectionDirectoryTree<cProsection>(
        source.descriptionJson["directory"], "prosections", mProsections,
        [](const cProsection& prosection, const zemCore::cString& entry) {
            return prosection.getIdentifier() == entry;
        },
        {});
}

cProsectionSeries::~cProsectionSeries() = default;

std::shared_ptr<cProsection> cProsectionSeries::findProsection(const zemCore::cString& identifier) const {
    // With duplicate identifiers the first in source order wins. An empty text matches a
    // prosection whose file gives no identifier.
    const auto found = std::find_if(mProsections.begin(), mProsections.end(),
                                    [&](const auto& prosection) { return prosection->getIdentifier() == identifier; });
    return found == mProsections.end() ? nullptr : *found;
}

std::shared_ptr<zemGraphics::cSeparator> cProsectionSeries::getSceneNode() {
    // A series without prosections gives null. Otherwise all root nodes are hung at once, whether
    // loaded or not, since each prosection enables its own node when it is activated.
    if (!mSceneNode && !mProsections.empty()) {
        mSceneNode = zemGraphics::cSeparator::create("Prosection Series - " + mName);
        mSceneNode->exportFlags |= zemGraphics::ExportCollapsed;
        for (const auto& prosection : mProsections) mSceneNode->addNode(prosection->getRootNode());
    }
    return mSceneNode;
}

std::shared_ptr<zemImaging::cImage> cProsectionSeries::getThumbnailImage() {
    if (!mThumbnailImage && !mThumbnail.isEmpty()) mThumbnailImage = zemImaging::readImageFromURI(mThumbnail);
    return mThumbnailImage;
}

bool cProsectionSeries::holdsProsection(const cProsectionInterface& prosection) const {
    // Compares addresses, not identifiers, so an equal prosection held by another series does not
    // count. The cast brings both sides to the interface's address.
    return std::any_of(mProsections.begin(), mProsections.end(),
                       [&](const auto& held) { return static_cast<const cProsectionInterface*>(held.get()) == &prosection; });
}

void cProsectionSeries::bindPinStructures(const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase) {
    for (const auto& prosection : mProsections) {
        if (!prosection->getPinSet()) continue;
        prosection->getPinSet()->forEachPin([&](const std::shared_ptr<cPin>& pin) {
            // Pins with structure id 0 are left as they are. For the others, a null database
            // clears the structure instead of keeping the earlier one.
            if (pin->getStructureId() == 0) return;
            pin->setStructure(termDatabase ? termDatabase->getStructure(pin->getStructureId()) : nullptr);
        });
    }
}

void cProsectionSeries::setEncryptionKey(const zemCore::cString& keyText,
                                         const zemCore::cBuffer<unsigned char, int>& salt) {
    auto key = std::make_shared<zemCrypto::cNEEncryptionKey>(keyText);
    key->setSalt(salt);
    const bool derived = key->deriveKey(zemCrypto::KeySize::Bits256);
    // Runs whether or not the derivation succeeded, and only after it, because deriveKey works
    // from the pass phrase and the salt set above.
    key->forgetPassPhrase();
    if (!derived) {
        key.reset();
        zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(
            1, "The content key of dataset '" + mName + "' (" + mIdentifier +
                   ") could not be derived; its encrypted prosections will not load."));
    }
    // After a failure this hands out null, which also replaces any earlier key. Encrypted models
    // then throw in load, while plain ones still load. Models already loaded are not affected.
    mEncryptionKey = key;
    for (const auto& prosection : mProsections) prosection->setEncryptionKey(key);
}

// Takes the half-open range from begin to end, so the text needs no terminating zero.
void cProsectionSeries::setEncryptionKey(const char* keyTextBegin, const char* keyTextEnd,
                                         const zemCore::cBuffer<unsigned char, int>& salt) {
    std::string keyText(keyTextBegin, keyTextEnd);
    setEncryptionKey(zemCore::cString(keyText), salt);
    host::secureZero({reinterpret_cast<unsigned char*>(keyText.data()), keyText.size()});
}

}  // namespace zemVolumeApp
