#pragma once

#include <any>
#include <memory>

namespace zemUI {
class cMenuItem;
}

namespace Lumivor {

class cLessonView;

// Binds the application menu's "Open Lesson" item, which the menu manager
// (KVRProperty::MenuManager) keeps under that key, to the lesson view: the
// command asks for a local HTML file and shows it in the lesson pane, and does
// nothing once the view is gone. Made by the view; main thread only.
class cLessonMenuHandler {
public:
    explicit cLessonMenuHandler(std::weak_ptr<cLessonView> view);
    virtual ~cLessonMenuHandler();
    cLessonMenuHandler(const cLessonMenuHandler&) = delete;
    cLessonMenuHandler& operator=(const cLessonMenuHandler&) = delete;

private:
    void onMenuManagerChanged(const std::any& value);
    void openLesson();

    std::weak_ptr<cLessonView> mView;
    std::weak_ptr<zemUI::cMenuItem> mItem;
};

}  // namespace Lumivor
