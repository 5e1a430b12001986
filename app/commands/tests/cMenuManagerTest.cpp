/*
 * Checks what cMenuManager builds from the property store: which menus and items exist under which
 * conditions, the keys they are looked up by, and their texts in several languages. The table test
 * makes a manager for each combination of properties and compares both the described menus and the
 * result of getMenuItem. Smaller tests cover the edit menu, the label size and colour menus,
 * construction with missing or wrongly typed values, and the helpers for items and file filters.
 * In all of them the properties are stored first, because the menus are built in the constructor.
 */
#include "app/commands/cColorMenu.h"
#include "app/commands/cMenuManager.h"
#include "app/commands/tests/MenuTestSupport.h"
#include "app/classroom/cClassroomManager.h"
#include "app/classroom/cClassroomServer.h"

#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cEditMenu.h"
#include "ui/menus/cTextToggleMenuItem.h"
#include "core/testing/LocaleTestSupport.h"
#include "ui/menus/cMenuBar.h"

#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "canvas/cFont.h"

#include <gtest/gtest.h>

#include <any>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lumivor::KVRProperty;
using LumivorTest::menus::describeMenu;
using LumivorTest::menus::findSubmenu;
using zemCore::cString;
using MenuManagerEntries = std::vector<std::string>;

// Keys for getMenuItem, which are not the texts shown: the item under "Save Cross Section Image As
// Axial" reads "Save Transverse Cross Section Image As...". They stay the same in all languages,
// as the language test relies on by asking for "Show Labels" each time.
const MenuManagerEntries allFileKeys{"Open Lesson", "Save Dissection Image As", "Save Cross Section Image As Axial",
                          "Save Cross Section Image As Coronal", "Save Cross Section Image As Sagittal",
                          "Set Default App", "Exit"};
// Two keys here differ from their texts by more than punctuation: "Show Lumivor Lite Warning"
// shows as "Show Lumivor XR Support", and "Restore Factory State" as "Restore Factory View".
const MenuManagerEntries allViewKeys{"Show Labels", "Show Cross Section Numbers", "Show Lumivor Lite Warning", "Fullscreen",
                          "Restore Factory State"};
const MenuManagerEntries helpKeys{"Help", "Korvane Website", "Acknowledgments", "About"};
const MenuManagerEntries editKeys{"Cut", "Copy", "Paste", "Select All", "Delete", "Undo", "Redo"};
const MenuManagerEntries debugKeys{"Output Current Alpha State", "Output Morphidex Translations", "Display IDs"};
const MenuManagerEntries developKeys{"Open Pins", "Save Pins", "Convert GLTF to Pins", "Convert GLTF to Pins (Multiple)",
                          "Add Identifier to Pins", "Display Pins", "Display Scene Graph"};

// One combination of properties with the menus it must give. The Edit and Help menus are not part
// of it because they are the same in all cases.
struct sMenuCase {
    const char* name;
    bool exportImages;     // 49
    bool labelsToggle;     // 55
    bool fullscreen;       // 60
    bool developerMode;    // 11
    bool debugOptions;     // 56
    MenuManagerEntries file;
    MenuManagerEntries view;
    // Empty: no fifth menu.
    std::string developTitle;
    MenuManagerEntries develop;
};

// Expected entries in the form describeMenu gives: "> " before a submenu, "-" for a separator, and
// the shortcut after a tab.
const MenuManagerEntries fullFile{"&Open Lesson...\tCtrl+O", "-", "Save Dissection Image As...\tCtrl+I",
                       "> Save Cross Sectional Image", "-", "Set Default App...", "-", "E&xit"};
const MenuManagerEntries plainFile{"&Open Lesson...\tCtrl+O", "-", "Set Default App...", "-", "E&xit"};
const MenuManagerEntries fullView{"> Label &Size", "Show &Labels\tCtrl+N", "Show &Cross Section Numbers",
                       "Show Lumivor XR Support", "Fullscreen\tCtrl+Shift+F", "-", "> &Background Color", "-",
                       "Restore Factory View"};
const MenuManagerEntries plainView{"> Label &Size", "Show &Cross Section Numbers", "Show Lumivor XR Support", "-",
                        "> &Background Color", "-", "Restore Factory View"};
const MenuManagerEntries debugItems{"Output Current Alpha State", "Output Morphidex Translations", "Display IDs"};
const MenuManagerEntries developItems{"Open Pins", "Save Pins", "Convert GLTF to Pins", "Convert GLTF to Pins (Multiple)",
                           "Add Identifier to Pins", "Display Pins", "-", "Display Scene Graph\tCtrl+Shift+G"};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// sMenuCase. Failure messages then show the case's name instead of its bytes.
void PrintTo(const sMenuCase& menuCase, std::ostream* out) { *out << menuCase.name; }

// The first list is taken by value, so the shared constants passed in are not changed.
MenuManagerEntries menuManagerJoined(MenuManagerEntries first, const MenuManagerEntries& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The cases copy the lists above while the program starts. Constants in one file are initialised
// from top to bottom, so the lists have to stay above this table.
const sMenuCase menuCases[] = {
    {"everything", true, true, true, false, false, fullFile, fullView, "", {}},
    {"no images, labels or full screen", false, false, false, false, false, plainFile, plainView, "", {}},
    {"images only", true, false, false, false, false, fullFile, plainView, "", {}},
    {"developer mode", false, true, false, true, false, plainFile,
     MenuManagerEntries{"> Label &Size", "Show &Labels\tCtrl+N", "Show &Cross Section Numbers", "Show Lumivor XR Support", "-",
             "> &Background Color", "-", "Restore Factory View"},
     "&Develop", developItems},
    {"debug options", false, false, true, false, true, plainFile,
     MenuManagerEntries{"> Label &Size", "Show &Cross Section Numbers", "Show Lumivor XR Support", "Fullscreen\tCtrl+Shift+F",
             "-", "> &Background Color", "-", "Restore Factory View"},
     "&Debug", debugItems},
    {"both", true, true, true, true, true, fullFile, fullView, "&Debug/Develop",
     menuManagerJoined(menuManagerJoined(debugItems, {"-"}), developItems)},
};

class cMenuManagerTableTest : public testing::TestWithParam<sMenuCase> {};

TEST_P(cMenuManagerTableTest, BuildsTheMenusAndEntersTheKeysOfItsConditions) {
    const sMenuCase& menuCase = GetParam();
    LumivorTest::menus::cMenuPropertyStore store;
    // All five conditions are set before the manager is made; it is not asked to react to a later
    // change.
    store.set(KVRProperty::ExportImages, menuCase.exportImages);
    store.set(KVRProperty::DisableHideCheck, menuCase.labelsToggle);
    store.set(KVRProperty::Fullscreen, menuCase.fullscreen);
    store.set(KVRProperty::DeveloperToolsShown, menuCase.developerMode);
    store.set(KVRProperty::DebugOptions, menuCase.debugOptions);
    const auto menus = std::make_shared<Lumivor::cMenuManager>();
    const auto bar = menus->getMenuBar();

    MenuManagerEntries titles{"> &File", "> &Edit", "> &View", "> &Help"};
    if (!menuCase.developTitle.empty()) titles.push_back("> " + menuCase.developTitle);
    EXPECT_EQ(describeMenu(*bar), titles);
    // The value is 1 with the four standard menus and 2 as soon as the fifth one is there.
    EXPECT_EQ(bar->getPresentationValue(), menuCase.developTitle.empty() ? 1 : 2);

    // The positions are fixed: File, Edit, View and Help are 0 to 3, and the developer or debug
    // menu, if there is one, is 4.
    const auto& bars = bar->getMenuComponents();
    EXPECT_EQ(describeMenu(dynamic_cast<zemUI::cMenu&>(*bars[0])), menuCase.file);
    EXPECT_EQ(describeMenu(dynamic_cast<zemUI::cMenu&>(*bars[1])),
              (MenuManagerEntries{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                       "Delete\tCtrl+Del", "-", "Select &All\tCtrl+A"}));
    EXPECT_EQ(describeMenu(dynamic_cast<zemUI::cMenu&>(*bars[2])), menuCase.view);
    // Without the UI application's updater there is no "Check for Updates".
    EXPECT_EQ(describeMenu(dynamic_cast<zemUI::cMenu&>(*bars[3])),
              (MenuManagerEntries{"Lumivor &Help\tCtrl+?", "-", "&Korvane Website", "-", "&Acknowledgments", "-",
                       "About Lumivor"}));
    if (!menuCase.developTitle.empty())
        EXPECT_EQ(describeMenu(dynamic_cast<zemUI::cMenu&>(*bars[4])), menuCase.develop);
    if (menuCase.exportImages)
        EXPECT_EQ(describeMenu(*findSubmenu(dynamic_cast<zemUI::cMenu&>(*bars[0]), "Save Cross Sectional Image")),
                  (MenuManagerEntries{"Save Transverse Cross Section Image As...", "Save Coronal Cross Section Image As...",
                           "Save Sagittal Cross Section Image As..."}));

    // Checks both directions: a key must give an item when its condition holds and null when it
    // does not.
    const auto expectKeys = [&](const MenuManagerEntries& keys, const std::function<bool(const std::string&)>& present) {
        for (const auto& key : keys)
            EXPECT_EQ(menus->getMenuItem(cString(key)) != nullptr, present(key)) << key;
    };
    // Without image export the four keys containing "Save" must be absent, while "Open Lesson",
    // "Set Default App" and "Exit" remain.
    expectKeys(allFileKeys, [&](const std::string& key) {
        return menuCase.exportImages || key.find("Save") == std::string::npos;
    });
    expectKeys(allViewKeys, [&](const std::string& key) {
        if (key == "Show Labels") return menuCase.labelsToggle;
        if (key == "Fullscreen") return menuCase.fullscreen;
        return true;
    });
    expectKeys(helpKeys, [](const std::string&) { return true; });
    expectKeys(editKeys, [](const std::string&) { return true; });
    expectKeys(debugKeys, [&](const std::string&) { return menuCase.debugOptions; });
    expectKeys(developKeys, [&](const std::string&) { return menuCase.developerMode; });
    // "exit" shows that the case of a key counts, since "Exit" is found. The classroom entries are
    // absent because this store has no classroom manager.
    for (const char* absent : {"Check for Updates", "Classrooms", "Disconnect", "", "exit"})
        EXPECT_EQ(menus->getMenuItem(cString(absent)), nullptr) << absent;
}

INSTANTIATE_TEST_SUITE_P(MenuConditions, cMenuManagerTableTest, testing::ValuesIn(menuCases),
                         [](const testing::TestParamInfo<sMenuCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "no
                             // images, labels or full screen" becomes
                             // "no_images__labels_or_full_screen". The names have to remain
                             // distinct after this replacement.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(cMenuManagerTest, EditKeysAreTheEditMenusItemsAndItsControllerIsTheManagers) {
    LumivorTest::menus::cMenuPropertyStore store;
    const auto menus = std::make_shared<Lumivor::cMenuManager>();
    const auto& edit = dynamic_cast<zemUI::cMenu&>(*menus->getMenuBar()->getMenuComponents()[1]);
    const auto& items = edit.getMenuComponents();
    // The indices count separators: 0 Undo, 1 Redo, 2 a separator, 3 Cut, and so on to 8 for
    // Select All after the second separator. The pointers are compared, so the manager must hand
    // out the very items of the menu.
    EXPECT_EQ(menus->getMenuItem(cString(u"Undo")), items[0]);
    EXPECT_EQ(menus->getMenuItem(cString(u"Redo")), items[1]);
    EXPECT_EQ(menus->getMenuItem(cString(u"Cut")), items[3]);
    EXPECT_EQ(menus->getMenuItem(cString(u"Select All")), items[8]);
    ASSERT_NE(menus->getClipboardMenuController(), nullptr);
    EXPECT_EQ(menus->getClipboardMenuController(), dynamic_cast<const zemUI::cEditMenu&>(edit).getClipboardController());
}

TEST(cMenuManagerTest, LabelSizeAndBackgroundMenusFollowTheLabelFontAndTheColourList) {
    LumivorTest::menus::cMenuPropertyStore store;
    // A listed size other than the default of 12, so that a mark at 18 can only come from this
    // font.
    const auto font = std::make_shared<zemGraphics::cFont>(cString(), 18, false, false);
    store.store().setValue(KVRProperty::LabelFont, font);
    const auto menus = std::make_shared<Lumivor::cMenuManager>();
    const auto& view = dynamic_cast<zemUI::cMenu&>(*menus->getMenuBar()->getMenuComponents()[2]);
    EXPECT_EQ(describeMenu(*findSubmenu(view, "Label &Size")),
              (MenuManagerEntries{"12", "14", "16", "18 [x]", "20", "22", "24", "26", "28", "36", "48"}));
    EXPECT_EQ(describeMenu(*findSubmenu(view, "&Background Color")),
              (MenuManagerEntries{"Black [x]", "Dark Gray", "Light Gray", "White", "Blue", "Green"}));
    // The colour menu object must work on the submenu that is shown, not on a copy with the same
    // entries.
    EXPECT_EQ(menus->getColorMenu()->getMenu(), findSubmenu(view, "&Background Color"));
}

TEST(cMenuManagerTest, AMissingColourListOrALabelFontOfAnotherTypeFailsTheConstruction) {
    {
        // This plain store has no colour list, unlike cMenuPropertyStore, which the other tests
        // use. The inner block ends its life before the next store is made, so the two never exist
        // together.
        LumivorTest::cScopedPropertyStore store;
        EXPECT_THROW(Lumivor::cMenuManager(), std::bad_any_cast);
    }
    LumivorTest::menus::cMenuPropertyStore store;
    // An int where a shared pointer to a font is expected. A std::any does not convert, so reading
    // it throws and does not fall back to a default font.
    store.store().setValue(KVRProperty::LabelFont, 12);
    EXPECT_THROW(Lumivor::cMenuManager(), std::bad_any_cast);
}

TEST(cMenuManagerTest, MakesAcceleratedItemsAndExtensionFilters) {
    const auto item = Lumivor::makeMenuItem(cString(u"&Import..."), 146);
    // The text passed in has no shortcut; "Ctrl+O" is added to the label for the number 146.
    EXPECT_EQ(zemUI::getMenuItemLabel(*item).toStdString(), "&Import...\tCtrl+O");
    EXPECT_EQ(item->getKind(), zemUI::MenuItemKind::Plain);
    EXPECT_FALSE(item->isShift());

    // The list is split at commas and each pattern keeps its case, but a file name matches
    // regardless of case: "pack.KBM" is accepted through "kbm". The description is read as UTF-8,
    // so the two bytes C3 A9 become the one character U+00E9.
    const auto filter = Lumivor::makeExtensionFileFilter("kbm,KBMX", "Bookmark Pack \xC3\xA9");
    EXPECT_EQ(filter->getDescription(), cString(u"Bookmark Pack \u00E9"));
    EXPECT_EQ(filter->getPatternText(), cString(u"*.kbm; *.KBMX"));
    EXPECT_TRUE(filter->accept(zemIO::cFile(cString(u"/tmp/pack.KBM"))));
    EXPECT_FALSE(filter->accept(zemIO::cFile(cString(u"/tmp/pack.zip"))));
}

}  // namespace

namespace {

// The menus are built in the start language: in each interface language
// every title and item has a text of that language's table, none left empty,
// shown as its id's number or left in English (but the sizes' numbers).
void collectMenuTexts(const zemUI::cMenuContainer& menu, std::vector<std::string>& texts) {
    for (const auto& child : menu.getMenuComponents()) {
        // Separators have no text to translate. All other entries are collected in depth-first
        // order, a title before its items, so the same index means the same entry in each
        // language.
        if (const auto* item = dynamic_cast<const zemUI::cMenuItem*>(child.get()); item && item->isSeparator()) continue;
        texts.push_back(child->getText().toStdString());
        if (const auto* container = dynamic_cast<const zemUI::cMenuContainer*>(child.get()))
            collectMenuTexts(*container, texts);
    }
}

class cMenuManagerLanguageTest : public zemTest::cLocaleFixture {
protected:
    static std::vector<std::string> menuTextsIn(const char16_t* code);
};

std::vector<std::string> cMenuManagerLanguageTest::menuTextsIn(const char16_t* code) {
    // The language has to be set before the manager is made, because the texts are fetched while
    // the menus are built.
    setCurrentCode(code);
    LumivorTest::menus::cMenuPropertyStore store;
    // These three bring in the optional File and View entries. The developer and debug properties
    // are not set, so those menus are not part of the language check.
    store.set(KVRProperty::ExportImages, true);
    store.set(KVRProperty::DisableHideCheck, true);
    store.set(KVRProperty::Fullscreen, true);
    const auto menus = std::make_shared<Lumivor::cMenuManager>();
    std::vector<std::string> texts;
    collectMenuTexts(*menus->getMenuBar(), texts);
    // This item has two texts and the walk above sees only the one it shows now, so the text for
    // its checked state is added at the end.
    const auto toggle = std::dynamic_pointer_cast<zemUI::cTextToggleMenuItem>(menus->getMenuItem(cString(u"Show Labels")));
    texts.push_back(toggle->getCheckedText().toStdString());
    return texts;
}

TEST_F(cMenuManagerLanguageTest, EveryMenuTextComesFromTheLanguagesTable) {
    const auto english = menuTextsIn(u"en");
    // The 4 titles, 8 entries of File, 7 of Edit, 24 of View and 4 of Help make 47, and the
    // checked text of the labels item is the 48th. The View count includes the 11 sizes and 6
    // colours. A new menu entry changes this number.
    ASSERT_EQ(english.size(), 48u);
    for (const char16_t* code : {u"ja", u"es-MX", u"pt-BR", u"zh-Hans"}) {
        SCOPED_TRACE(zemCore::cString(code).toStdString());
        const auto texts = menuTextsIn(code);
        // The comparison below goes by index, so it needs lists of equal length.
        ASSERT_EQ(texts.size(), english.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_FALSE(texts[i].empty()) << english[i];
            // The label sizes are numbers in all languages, so they are left out of the two checks
            // that follow.
            if (std::isdigit(static_cast<unsigned char>(english[i][0]))) continue;
            // This also fails for a translation that is spelled exactly like the English text, so
            // such an entry would need an exception here.
            EXPECT_NE(texts[i], english[i]);
            // A missing entry shows as its id's number.
            EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(texts[i][0]))) << english[i] << ": " << texts[i];
        }
    }
}

}  // namespace
