/*
 * Writes two plain files for checking by hand: a tab separated table of structure names per
 * language, and a list of the identifiers of objects in the visible state. Both commands first ask
 * for the target file, then fetch the data from the program's shared managers, and return quietly
 * when the choice is cancelled or the data is absent. The term table first loads each language's
 * terms into the shared term database, then reads the names back from it row by row. Failures to
 * open or write are shown in a box under the command's name.
 */
#include "app/commands/cDevelopment.h"
#include "app/commands/DevelopmentDialogs.h"

#include "app/core/CoreManagers.h"
#include "app/core/cPropertyStore.h"

#include "ui/windows/cFrame.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cMorphidex.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "system/JsonFile.h"
#include "io/cFileOutputStreamProducer.h"
#include "io/cOutputStream.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cTextOutput.h"
#include "io/cURI.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"

#include <array>
#include <string>
#include <vector>

namespace Lumivor {

using zemCore::cString;

namespace {

// The term database's language numbers and their codes, in the table's
// column order (English, the default language, first; 3 is not a column).
struct sTermLanguage {
    std::int32_t number;
    const char16_t* code;
};
constexpr std::int32_t kTermTableDefaultLanguage = 2;
constexpr std::array<sTermLanguage, 9> kTermTableLanguages{{
    {2, u"en"},
    {0, u"zh"},
    {1, u"zh-Hans"},
    {4, u"ja"},
    {5, u"pt"},
    {6, u"pt-BR"},
    {7, u"ru"},
    {8, u"es"},
    {9, u"es-MX"},
}};

constexpr std::uint8_t kAlphaStateVisibleFlag = 2;

json11::Json readBuiltInTerms(const zemCore::cLocale& locale) {
    return zemUtilities::readJsonStream(zemIO::openResourceStream(cString(u"MorphidexTerms.json"), locale));
}

// The cell of a language: empty where it repeats the default language's text.
cString termCell(const cString& text, const cString& defaultText, std::int32_t language) {
    // With "Heart" as default text, a Spanish "Heart" gives an empty cell and "Corazón" is written
    // out; the default language's own column is never blanked.
    return language == kTermTableDefaultLanguage || text != defaultText ? text : cString();
}

}  // namespace

void cDevelopment::outputMorphidexTranslations() {
    const cString command(u"Output Morphidex Translations");
    const auto chosen = chooseFiles(FileDialog::Save, cString(u"Tab Separated Files"), cString(u"tsv"), mainWindow());
    if (chosen.empty()) return;
    const auto database = cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase);
    if (!database) return;

    // The conditional yields a temporary copy in either case, and binding it to a const reference
    // keeps it alive to the end of the function.
    const TermsReader& read = mTermsReader ? mTermsReader : TermsReader(readBuiltInTerms);
    std::vector<sTermLanguage> kept(kTermTableLanguages.begin(), kTermTableLanguages.end());
    // Walks from the back because erase returns the element after the removed one, and the
    // decrement then steps to the one before. If "ru" at index 6 is missing, "es" moves to index 6
    // and the walk goes on with "pt-BR" at 5.
    for (auto language = kept.end(); language != kept.begin();) {
        --language;
        // The default language is neither loaded nor dropped here, so kept is never empty and its
        // column comes first.
        if (language->number == kTermTableDefaultLanguage) continue;
        const json11::Json terms = read(zemCore::cLocale(cString(language->code)));
        if (terms.is_null())
            language = kept.erase(language);
        else
            database->loadTerms(terms);
    }

    const zemIO::cFile& file = chosen.back();
    const auto out = zemIO::openTextOutput(file, zemIO::TextEncoding::Utf8, zemIO::BOMPolicy::OnlyUtf16);
    if (!out) {
        showCommandError(command, cannotWriteText(file));
        return;
    }
    // From here a failed write raises an exception, so the loop needs no check per line and the
    // catch below reports the failure.
    out->setThrowOnError(true);
    try {
        // Each kept language adds two columns, so with en and zh the header reads "structure id",
        // "en", "Short en", "zh", "Short zh". The rows below loop over the same list to stay
        // aligned with it.
        cString header(u"structure id");
        for (const sTermLanguage& language : kept)
            header += cString(u"\t") + language.code + u"\tShort " + language.code;
        out->printLine(header);
        for (const auto& structure : database->getStructures()) {
            const cString name = structure->getName(kTermTableDefaultLanguage);
            const cString shortName = structure->getShortName(kTermTableDefaultLanguage);
            cString line = cString::format("%u", static_cast<unsigned>(structure->getIdentifier()));
            for (const sTermLanguage& language : kept) {
                line += cString(u"\t") + termCell(structure->getName(language.number), name, language.number);
                line += cString(u"\t") + termCell(structure->getShortName(language.number), shortName, language.number);
            }
            out->printLine(line);
        }
    } catch (const zemCore::cExceptionBase& failure) {
        showCommandError(command, failure.message);
    }
}

void cDevelopment::outputAlphaState() {
    const cString command(u"Output Current Alpha State");
    const auto chosen = chooseFiles(FileDialog::Save, cString(u"Text Files"), cString(u"txt"), mainWindow());
    if (chosen.empty()) return;
    const auto datasets = datasetManager();
    const auto dataset = datasets ? datasets->getActiveDataset() : nullptr;
    const auto states = dataset ? dataset->getObjectStateModel() : nullptr;
    // Returning before the file is opened leaves an existing target untouched when there is no
    // active dataset or state model.
    if (!states) return;

    const zemIO::cFile& file = chosen.back();
    const auto out = zemIO::cFileOutputStreamProducer().open(file.toURI());
    if (!out) {
        showCommandError(command, cannotWriteText(file));
        return;
    }
    // Each identifier is followed by a space, the last one too: 12 and 40 give "12 40 ". No
    // visible object gives an empty text.
    std::string text;
    for (const std::uint16_t identifier : states->objectsWithState(kAlphaStateVisibleFlag))
        text += std::to_string(identifier) + ' ';
    try {
        // A short write need not throw, so the count is compared as well. The stream is closed
        // before the box appears, and a failure of close reaches the catch.
        const bool whole = out->write(reinterpret_cast<const unsigned char*>(text.data()), text.size()) == text.size();
        out->close();
        if (!whole) showCommandError(command, cannotWriteText(file));
    } catch (const zemCore::cExceptionBase& failure) {
        showCommandError(command, failure.message);
    }
}

}  // namespace Lumivor
