/*
 * Makes pins files out of glTF marker nodes, repairs existing pins files, and saves the user's own
 * pins. The menu commands gather files through dialogs and hand them to writePinsFromGltf or
 * rewritePinsFile, directly or through runBatch. Both of these read the whole input as JSON, build
 * an array of pins with the help of the term database, and pass it to writePinsDocument. Errors
 * travel through an ErrorHandler: an empty one leads to a message box, while the batch's own asks
 * whether to go on. openPins and savePins share the recorded file path.
 */
#include "app/commands/cDevelopment.h"
#include "app/commands/DevelopmentDialogs.h"

#include "app/core/CoreManagers.h"
#include "app/core/cPropertyStore.h"

#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/writePinFile.h"
#include "termdb/cMorphidex.h"
#include "termdb/cStructure.h"
#include "ui/overlay/OptionPane.h"
#include "ui/windows/cFrame.h"
#include "system/JsonFile.h"
#include "system/cUUID.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFileIterator.h"
#include "core/cExceptionBase.h"
#include "core/text/JsonText.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Lumivor {

using zemCore::cString;

namespace {

// The question of a batch: Yes (1) or No (2), error icon.
constexpr zemUI::QuestionOptionSet kPinBatchYesNo = 2;

// A default-made cUUID supplies the text, so each call is meant to name one pin.
std::string newPinIdentifier() { return zemUtilities::cUUID().toString().toStdString(); }

// "m" or "M" and the digits right after it, without leading zeros, read as a
// 16-bit number; none for an empty run or one beyond 65535 (m, m0, mx12,
// m70000, Liver).
std::optional<std::uint16_t> markerStructureId(const std::string& name) {
    // For "m00123" the digits end at index 6 and the zeros at index 3, which leaves "123" and the
    // result 123.
    if (name.empty() || (name[0] != 'm' && name[0] != 'M')) return std::nullopt;
    std::size_t end = 1;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    std::size_t start = 1;
    while (start < end && name[start] == '0') ++start;
    const std::string run = name.substr(start, end - start);
    // At most five digits reach stoul, so it cannot throw for an empty or overlong number. The
    // check below then sorts out what five digits still allow: 65535 passes, 65536 does not.
    if (run.empty() || run.size() > 5) return std::nullopt;
    const unsigned long value = std::stoul(run);
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::shared_ptr<zemMorphidex::cStructure> structureOf(const std::shared_ptr<zemMorphidex::cMorphidex>& database,
                                                      std::uint16_t identifier) {
    // The term database may not be published yet; callers then get no structure and keep the names
    // they have.
    return database ? database->getStructure(identifier) : nullptr;
}

// The structure a pin names; a missing, non-numeric or out-of-range
// identifier names none.
std::shared_ptr<zemMorphidex::cStructure> pinStructure(const std::shared_ptr<zemMorphidex::cMorphidex>& database,
                                                       const json11::Json& pin) {
    const json11::Json& identifier = pin["structureId"];
    if (!identifier.is_number()) return nullptr;
    const double value = identifier.number_value();
    // Written as a negated range so that a value that compares false with everything is refused
    // too. The range must hold before the cast, which drops a fraction: 12.7 looks up structure
    // 12.
    if (!(value >= 0 && value <= 0xFFFF)) return nullptr;
    return structureOf(database, static_cast<std::uint16_t>(value));
}

// The node's name is the label until a known structure replaces it. "m0012" gives structureId 12
// and that structure's name; "Liver" gives no structureId and the label "Liver".
json11::Json pinFromMarker(const json11::Json& node, const std::shared_ptr<zemMorphidex::cMorphidex>& database) {
    std::string label = node["name"].string_value();
    json11::Json::object pin{
        {"color", json11::Json::array{255, 0, 0}},
        {"direction", node["rotation"]},
        {"identifier", newPinIdentifier()},
        {"position", node["translation"]},
    };
    if (const auto identifier = markerStructureId(label)) {
        // The number is kept even when the database does not know it; the label then stays the
        // node's name.
        pin["structureId"] = static_cast<int>(*identifier);
        if (const auto structure = structureOf(database, *identifier)) label = structure->getName(2).toStdString();
    }
    pin["label"] = json11::Json::object{{"name", label}};
    return pin;
}

// In json11 a missing key reads as null, so absent and null members count alike. Meshes and
// cameras are left out, and a node must carry both a rotation and a scale.
bool isMarker(const json11::Json& node) {
    return node.is_object() && node["mesh"].is_null() && node["camera"].is_null() && !node["rotation"].is_null() &&
           !node["scale"].is_null();
}

// Starts from a copy of the pin's members, so whatever is not touched below is carried over. An
// entry that is not an object passes through unchanged.
json11::Json repairedPin(const json11::Json& pin, const std::shared_ptr<zemMorphidex::cMorphidex>& database) {
    if (!pin.is_object()) return pin;
    json11::Json::object repaired = pin.object_items();
    // An identifier that is already a string is kept, so repairing a file twice does not give its
    // pins new identities.
    if (!pin["identifier"].is_string()) repaired["identifier"] = newPinIdentifier();
    const auto structure = pinStructure(database, pin);
    const std::string name = pin["label"]["name"].string_value();
    // Language 2 is the term table's default. Pins whose structure is unknown, or whose label was
    // worded differently, keep their label.
    if (structure && name == structure->getName(2).toStdString()) repaired.erase("label");
    return repaired;
}

json11::Json pinsDocument(json11::Json::array pins) {
    return json11::Json::object{{"pins", std::move(pins)}, {"version", "1.0"}};
}

// The document's pretty text, put in place of the output only once whole.
bool writePinsDocument(const json11::Json& document, const zemIO::cFile& output,
                       const cDevelopment::ErrorHandler& onError) {
    // The text is complete in memory before the output is opened, so a file being rewritten in
    // place has already been read.
    const std::string text = zemCore::dumpJSONPretty(document);
    try {
        zemIO::cAtomicFileOutputStream out(output.getPath());
        out.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        out.close();
        return true;
    } catch (const zemCore::cExceptionBase&) {
        // The user is told which file could not be written; the exception's own message is not
        // passed on.
        reportPinError(cannotWriteText(output), onError);
        return false;
    }
}

// The file's JSON; none after a failure to read or parse it, which went to
// the handler.
std::optional<json11::Json> readDocument(const zemIO::cFile& file, const cDevelopment::ErrorHandler& onError) {
    try {
        return zemUtilities::readJsonFile(file);
    } catch (const zemCore::cExceptionBase& failure) {
        reportPinError(failure.message, onError);
        return std::nullopt;
    }
}

}  // namespace

void cDevelopment::openPins() {
    const auto chosen = chooseFiles(FileDialog::Open, cString(u"Pin File"), cString(u"json"), mainWindow());
    // A cancelled dialog keeps the file recorded earlier.
    if (!chosen.empty()) mPinFileLocation = chosen.front().getPath();
}

void cDevelopment::savePins() {
    // The menu item is disabled without a recorded file, but the method is public and can be
    // called without the menu.
    if (mPinFileLocation.isEmpty()) return;
    const auto manager = pinManager();
    const auto pinSet = manager ? manager->getPinSet(zemVolumeApp::PinSetType::User3D) : nullptr;
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> pins;
    // Without a manager or a user pin set the list stays empty and is still handed to savePinFile.
    if (pinSet) pinSet->forEachPin([&pins](const std::shared_ptr<zemVolumeApp::cPin>& pin) { pins.push_back(pin); });
    try {
        zemVolumeApp::savePinFile(mPinFileLocation, pins);
    } catch (const zemCore::cExceptionBase& failure) {
        reportPinError(failure.message, {});
    }
}

void cDevelopment::convertGltfToPins() {
    const auto owner = mainWindow();
    const auto gltf = chooseFiles(FileDialog::Open, cString(u"GLTF File"), cString(u"gltf"), owner);
    // Cancelling either dialog ends the command before anything is read or written.
    if (gltf.empty()) return;
    const auto output = chooseFiles(FileDialog::Save, cString(u"JSON File"), cString(u"json"), owner);
    if (output.empty()) return;
    writePinsFromGltf(gltf.front(), output.back(), {});
}

void cDevelopment::convertGltfFolderToPins() {
    const auto folder = chooseFiles(FileDialog::Folder, {}, {}, mainWindow(), cString(u"Select GLTF Root Directory"));
    if (folder.empty()) return;
    // The extension is compared without regard to case, so "arm.GLTF" is found as well as
    // "arm.gltf".
    const auto files = folder.back().listFiles(zemIO::cFileIterator::Recursive, false, [](const zemIO::cFile& file) {
        return file.getFilename().getExtension().equalsIgnoreCase(cString(u"gltf"));
    });
    runBatch(files, cString(u"Save Pin Error - Continue?"), &cDevelopment::writePinsFromGltf, true);
}

void cDevelopment::addIdentifiersToPins() {
    const auto files =
        chooseFiles(FileDialog::OpenSeveral, cString(u"JSON Files"), cString(u"json"), mainWindow());
    // The last argument makes each file its own output, so the repair happens in place.
    runBatch(files, cString(u"Save Pin File Error - Continue?"), &cDevelopment::rewritePinsFile, false);
}

void cDevelopment::runBatch(const std::vector<zemIO::cFile>& files, const cString& title, FileConversion convert,
                            bool besideAsPins) {
    zemUI::UserOption answer = zemUI::kUserOptionYes;
    // Captures the answer and the title by reference, which holds because the handler is used only
    // within the loop below.
    const ErrorHandler ask = [&answer, &title](const cString& message) {
        answer = zemUI::showOptionPane(nullptr, message, title, kPinBatchYesNo, kErrorIcon);
    };
    for (const zemIO::cFile& file : files) {
        // Reset for each file, since a conversion that succeeds never asks and would otherwise
        // leave the previous answer standing.
        answer = zemUI::kUserOptionYes;
        const zemIO::cUNCPath beside(file.getFilename().getBaseName() + u"-pins.json");
        // For "arm.gltf" the batch of glTF files writes "arm-pins.json"; the repair batch writes
        // back to the file it read.
        const zemIO::cFile output = besideAsPins ? zemIO::cFile(zemIO::cUNCPath(file.getPath(), beside)) : file;
        (this->*convert)(file, output, ask);
        // The conversion's result is not looked at: a failure is noticed through the question, and
        // any answer except No goes on to the next file.
        if (answer == zemUI::kUserOptionNo) break;
    }
}

bool cDevelopment::writePinsFromGltf(const zemIO::cFile& gltf, const zemIO::cFile& output,
                                     const ErrorHandler& onError) {
    const auto document = readDocument(gltf, onError);
    if (!document) return false;
    const auto database = cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase);
    json11::Json::array pins;
    // A document without a "nodes" array yields no markers, and a pins file with an empty list is
    // written. Pins keep the order of the nodes.
    for (const json11::Json& node : (*document)["nodes"].array_items())
        if (isMarker(node)) pins.push_back(pinFromMarker(node, database));
    return writePinsDocument(pinsDocument(std::move(pins)), output, onError);
}

bool cDevelopment::rewritePinsFile(const zemIO::cFile& input, const zemIO::cFile& output, const ErrorHandler& onError) {
    const auto database = cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase);
    const auto document = readDocument(input, onError);
    if (!document) return false;
    json11::Json::array pins;
    // Pins are neither dropped nor reordered. The new document carries just the pins and the
    // version, not other members of the input's top level.
    for (const json11::Json& pin : (*document)["pins"].array_items()) pins.push_back(repairedPin(pin, database));
    return writePinsDocument(pinsDocument(std::move(pins)), output, onError);
}

}  // namespace Lumivor
