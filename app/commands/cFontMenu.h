#pragma once

#include <memory>
#include <vector>

namespace zemGraphics {
class cFont;
}
namespace zemUI {
class cMenu;
class cMenuItem;
}

namespace Lumivor {

// Fills a menu with the allowed label sizes, one radio item each labelled
// in decimal, and follows a font both ways: choosing an item sets the
// font's size, the font's size marks its item, and once the menu follows a
// font the font takes only a listed size (or 0). The View menu's label-size
// submenu, given the label font.
//
// Made once with the menu bar; main thread only.
class cFontMenu {
public:
    // Follows a default font of its own until setFont.
    explicit cFontMenu(std::shared_ptr<zemUI::cMenu> menu);
    // Leaves the font's events.
    virtual ~cFontMenu();
    cFontMenu(const cFontMenu&) = delete;
    cFontMenu& operator=(const cFontMenu&) = delete;

    // Follows the font from now on (an empty pointer: nothing changes). A
    // size from 12 to 48 is kept and marks its item when listed; any other
    // becomes 22.
    void setFont(std::shared_ptr<zemGraphics::cFont> font);
    const std::shared_ptr<zemGraphics::cFont>& getFont() const { return mFont; }

protected:
    // Marks exactly the item of the size; none when it is not listed.
    virtual void onSizeChanged(int size);
    // A size neither listed nor 0 becomes the old one.
    virtual void onSizeChanging(int& newSize, int oldSize);

private:
    void fillMenu();
    void onItemSelected(const zemUI::cMenuItem& item);
    void follow();
    void leave();

    std::shared_ptr<zemGraphics::cFont> mFont;
    std::shared_ptr<zemUI::cMenu> mMenu;
    // 12 to 28 in steps of 2, 36 and 48.
    std::vector<int> mSizes{12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
};

}  // namespace Lumivor
