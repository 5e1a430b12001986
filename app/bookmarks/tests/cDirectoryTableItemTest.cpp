#include "app/bookmarks/cDirectoryTableItem.h"

#include "app/bookmarks/cBookmarkDirectoryTableItem.h"
#include "app/bookmarks/testing/FolderRowTestSupport.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "state/cState.h"
#include "canvas/cTextRegion.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::cDirectoryTableItem;
using Lumivor::DirectoryEditAction;
using Lumivor::DirectoryEditReason;
using zemIO::cPath;
using zemMath::Rectangle;

class cDirectoryTableItemTest : public LumivorTest::cFolderRowFixture {
protected:
    // A clone of a template with the given callbacks, showing the folder.
    std::shared_ptr<cDirectoryTableItem> makeRow(const cDirectoryTableItem& templateRow, const char* path) {
        auto row = std::static_pointer_cast<cDirectoryTableItem>(
            std::make_shared<cDirectoryTableItem>(templateRow)->makeItem());
        row->setUserData(cPath(path));
        row->setBounds({0, 0, 300, 50});
        row->layout(*renderer);
        return row;
    }

    void draw(cDirectoryTableItem& row) {
        canvas->beginDraw({0, 0, 300, 50});
        row.drawInto(*renderer, true, 1.0f, {0, 0});
        canvas->endDraw();
    }

    // The shown controls among the title, the editor (with its text), More,
    // accept and cancel.
    static std::string shown(const Lumivor::detail::sFolderRowControls& controls) {
        std::string text;
        const auto add = [&text](bool visible, const std::string& name) {
            if (visible) text += (text.empty() ? "" : " ") + name;
        };
        add(controls.title->isVisible(), "title");
        add(controls.editor->isVisible(), "editor=" + std::string(controls.editor->getText().utf8()));
        add(controls.more->isVisible(), "more");
        add(controls.accept->isVisible(), "accept");
        add(controls.cancel->isVisible(), "cancel");
        return text;
    }
};

TEST_F(cDirectoryTableItemTest, BothFolderRowsLayTheirControlsOutAlike) {
    struct sLayoutCase {
        int width;
        Rectangle<int> more, accept, cancel, title, editor;
    };
    // The icon (8, 12, 25, 25) and every other box from the right edge.
    const sLayoutCase cases[] = {
        {200, {162, 3, 38, 44}, {132, 14, 22, 22}, {162, 14, 22, 22}, {41, 4, 113, 42}, {41, 4, 83, 42}},
        {300, {262, 3, 38, 44}, {232, 14, 22, 22}, {262, 14, 22, 22}, {41, 4, 213, 42}, {41, 4, 183, 42}},
    };
    const std::vector<std::function<std::shared_ptr<zemUI::cOverlayControlTableItem>()>> makers = {
        [] { return cDirectoryTableItem().makeItem(); },
        [] { return Lumivor::cBookmarkDirectoryTableItem().makeItem(); },
    };
    for (const auto& make : makers) {
        for (const sLayoutCase& c : cases) {
            SCOPED_TRACE(c.width);
            const auto row = make();
            row->setUserData(cPath("/Heart/"));
            row->setBounds({0, 0, c.width, 50});
            row->layout(*renderer);
            const Lumivor::detail::sFolderRowControls& controls =
                std::dynamic_pointer_cast<cDirectoryTableItem>(row)
                    ? std::static_pointer_cast<cDirectoryTableItem>(row)->getControls()
                    : std::static_pointer_cast<Lumivor::cBookmarkDirectoryTableItem>(row)->getControls();
            EXPECT_EQ(controls.icon->getBounds(), Rectangle<int>(8, 12, 25, 25));
            EXPECT_EQ(controls.more->getBounds(), c.more);
            EXPECT_EQ(controls.accept->getBounds(), c.accept);
            EXPECT_EQ(controls.cancel->getBounds(), c.cancel);
            EXPECT_EQ(controls.title->getBounds(), c.title);
            EXPECT_EQ(controls.editor->getBounds(), c.editor);
            EXPECT_EQ(row->getPreferredHeight(), 50.0f);
        }
    }
}

// The rows of a class share their title region and fill it as each draws:
// drawing one row must not send every other row of the class into a new
// layout and repaint.
TEST_F(cDirectoryTableItemTest, DrawingAFolderRowLeavesTheOtherRowsAlone) {
    const std::vector<std::function<std::shared_ptr<zemUI::cOverlayControlTableItem>(const char*)>> makers = {
        [this](const char* path) { return makeRow(cDirectoryTableItem(), path); },
        [this](const char* path) {
            const auto row = Lumivor::cBookmarkDirectoryTableItem().makeItem();
            row->setUserData(cPath(path));
            row->setBounds({0, 0, 300, 50});
            row->layout(*renderer);
            return row;
        },
    };
    for (std::size_t kind = 0; kind < makers.size(); ++kind) {
        SCOPED_TRACE(kind == 0 ? "folder row" : "bookmark folder row");
        const auto drawn = makers[kind]("/Heart/");
        const auto other = makers[kind]("/Lungs/");
        other->clearDirtyArea();
        ASSERT_FALSE(other->getNeedsLayout());
        const auto draw = [&] {
            canvas->beginDraw({0, 0, 300, 50});
            drawn->drawInto(*renderer, true, 1.0f, {0, 0});
            canvas->endDraw();
        };
        draw();
        EXPECT_FALSE(other->getNeedsLayout());
        EXPECT_TRUE(other->getDirtyArea().isEmpty());
        draw();
        EXPECT_TRUE(drawn->getDirtyArea().isEmpty()) << "a second pass asks for no further one";
    }
}

TEST_F(cDirectoryTableItemTest, TitlesFallBackToTheLastComponentOfThePath) {
    cDirectoryTableItem plain;
    const auto row = makeRow(plain, "/Heart/Valves/");
    draw(*row);
    EXPECT_EQ(std::string(row->getControls().title->getFilledRegion()->text().utf8()), "Valves");

    cDirectoryTableItem titled;
    std::string answer;
    titled.setTitleFunction([&answer](std::shared_ptr<cDirectoryTableItem>) { return zemCore::cString(answer); });
    const auto titledRow = makeRow(titled, "/Heart/Valves/");
    draw(*titledRow);
    EXPECT_EQ(std::string(titledRow->getControls().title->getFilledRegion()->text().utf8()), "Valves")
        << "an empty title falls back";
    answer = "Mitral and tricuspid";
    draw(*titledRow);
    EXPECT_EQ(std::string(titledRow->getControls().title->getFilledRegion()->text().utf8()), answer);

    EXPECT_FALSE(row->getControls().more->isVisible()) << "no More without an edit handler";
    EXPECT_EQ(Lumivor::getTableItemPath(*row), cPath("/Heart/Valves/"));
    const std::any folder = cPath("/Heart/");
    const std::any state = std::make_shared<Lumivor::cState>();
    const std::any text = zemCore::cString("Heart");
    EXPECT_TRUE(Lumivor::isPathValue(&folder));
    EXPECT_FALSE(Lumivor::isPathValue(&state));
    EXPECT_FALSE(Lumivor::isPathValue(nullptr));
    EXPECT_TRUE(Lumivor::isStateValue(&state));
    EXPECT_FALSE(Lumivor::isStateValue(&text));
    EXPECT_FALSE(Lumivor::isStateValue(nullptr));
    row->setUserData(text);
    EXPECT_THROW(static_cast<void>(Lumivor::getTableItemPath(*row)), std::bad_any_cast);
}

TEST_F(cDirectoryTableItemTest, EditsOnlyWithAnEditHandlerAndTellsItHowEditingEnds) {
    cDirectoryTableItem prosection;
    const auto fixed = makeRow(prosection, "/Heart/");
    try {
        fixed->beginEditing(false);
        ADD_FAILURE() << "a row without an edit handler edits";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(std::string(error.message.utf8()), "Attempting to edit a non-editable DirectoryTableItem");
    }

    cDirectoryTableItem editable;
    editable.setEditHandler([this](std::shared_ptr<cDirectoryTableItem>, DirectoryEditAction action,
                                   DirectoryEditReason reason) {
        rowLog.push_back("edit " + std::to_string(static_cast<int>(action)) + " " +
                      std::to_string(static_cast<int>(reason)));
    });
    // Digits cannot be typed.
    editable.setNameFilter([](const zemCore::cString& typed) {
        std::string kept;
        for (const char c : std::string(typed.utf8()))
            if (c < '0' || c > '9') kept += c;
        return zemCore::cString(kept);
    });
    editable.setActionHandler([this](std::shared_ptr<cDirectoryTableItem>) { rowLog.push_back("tapped"); });
    auto pane = std::make_shared<zemUI::cOverlayControlTableListPane>();
    const auto row = makeRow(editable, "/Heart/");
    row->setTablePane(pane);
    EXPECT_EQ(shown(row->getControls()), "title more");

    struct sStep {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> log;
        std::string shown;
        bool captured;
    };
    const auto editor = row->getControls().editor;
    const std::vector<sStep> steps = {
        {"begin", [&] { row->beginEditing(false); }, {"edit 0 0"}, "editor=Heart accept cancel", true},
        {"a tap while editing", [&] { row->clearKeyboardFocus(); }, {}, "editor=Heart accept cancel", true},
        {"accept the unchanged name", [&] { row->acceptEditing(); }, {}, "title more", false},
        {"a tap", [&] { row->clearKeyboardFocus(); }, {"tapped"}, "title more", false},
        {"begin a new folder", [&] { row->beginEditing(true); }, {"edit 0 0"}, "editor=Heart accept cancel", true},
        {"accept its unchanged name", [&] { row->acceptEditing(); }, {"edit 1 0"}, "title more", false},
        {"begin and type a digit",
         [&] {
             row->beginEditing(false);
             editor->setText("Heart2");
         },
         {"edit 0 0", "beep"}, "editor=Heart accept cancel", true},
        {"type a letter", [&] { editor->setText("Hearts"); }, {}, "editor=Hearts accept cancel", true},
        {"cancel", [&] { row->cancelEditing(); }, {"edit 2 0"}, "title more", false},
        {"begin and accept a change",
         [&] {
             row->beginEditing(false);
             editor->setText("Hearts");
             row->acceptEditing();
         },
         {"edit 0 0", "edit 1 0"}, "title more", false},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.what);
        rowLog.clear();
        const std::size_t beepsBefore = beeps();
        step.act();
        if (beeps() > beepsBefore) rowLog.push_back("beep");
        EXPECT_EQ(rowLog, step.log);
        EXPECT_EQ(shown(row->getControls()), step.shown);
        EXPECT_EQ(pane->getCapturedItem() == row, step.captured);
        EXPECT_EQ(row->isEditing(), step.captured);
        EXPECT_EQ(zemUI::cOverlayControlContainer::getExclusiveFocusScope() == row, step.captured);
    }
}

TEST_F(cDirectoryTableItemTest, MoreOpensTheRowMenuAtItsCentre) {
    cDirectoryTableItem editable;
    editable.setEditHandler([this](std::shared_ptr<cDirectoryTableItem>, DirectoryEditAction action,
                                   DirectoryEditReason reason) {
        rowLog.push_back("edit " + std::to_string(static_cast<int>(action)) + " " +
                      std::to_string(static_cast<int>(reason)));
    });
    const auto row = makeRow(editable, "/Heart/");
    std::shared_ptr<zemUI::cMenu> shownMenu;
    zemMath::Point2<int> at;
    row->contextMenuRequestedEvent.addListener(1, [&](std::shared_ptr<zemUI::cMenu> menu, zemMath::Point2<int> point) {
        shownMenu = std::move(menu);
        at = point;
    });
    row->getControls().more->actionPerformed.fire();
    ASSERT_EQ(shownMenu, row->getMenu());
    EXPECT_EQ(at, zemMath::Point2<int>(281, 25));
    std::vector<std::string> labels;
    for (const auto& child : shownMenu->getMenuComponents()) {
        const auto item = std::static_pointer_cast<zemUI::cMenuItem>(child);
        labels.emplace_back(item->getText().utf8());
        if (labels.size() > 1) item->perform();
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Rename", "Move", "Delete"}));
    EXPECT_EQ(rowLog, (std::vector<std::string>{"edit 0 1", "edit 0 2"}));
    std::static_pointer_cast<zemUI::cMenuItem>(shownMenu->getMenuComponents().front())->perform();
    EXPECT_TRUE(row->isEditing());
    row->cancelEditing();
}

}  // namespace
