#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/widgets/cLabel.h"

#include "canvas/cTextRegion.h"

#include "core/cConnectionSet.h"
#include "core/math/Dimension2.h"

#include <memory>

namespace zemGraphics {
class cFont;
}

namespace zemUI {

// The peer of a label: a window of its own class ("ZEM_cNativeLabel") that
// draws the label's text with DrawText in the label's font (the message font
// without one), colour, alignment and line-break mode, fills its background
// unless the label is transparent, and measures the text for the label's
// preferred and minimum sizes. Owned by its label; main thread only.
class cNativeLabel : public cWIN32Component {
public:
    explicit cNativeLabel(std::shared_ptr<cLabel> label);
    ~cNativeLabel() override;

    // The DrawText format of a label: the horizontal alignment; with word
    // wrap lines broken at words from the top, otherwise one line at the top
    // (also without a vertical bit), centre or bottom; an end ellipsis for
    // the truncating modes (4 and 5). DT_NOPREFIX always: "&" shows as such.
    static unsigned drawTextFormat(zemGraphics::Alignment alignment, LineBreakMode mode, bool wordWrap);

protected:
    sWindowClass getWindowClass() const override;
    // WS_EX_TRANSPARENT while the label is transparent, so that its parent
    // paints beneath it.
    unsigned getExtendedWindowStyle() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    std::shared_ptr<cLabel> getLabel() const;
    // The label's font for the window's scale, or the message font's.
    host::HFONT fontHandle() const;
    // Sizes from the text extent ("M" for an empty text, so an empty label
    // keeps the height of a line); a word-wrapped label keeps the size its
    // layout gives it, with no minimum.
    void updatePreferredSize();
    // A transparent label has its parent paint the area beneath it again,
    // since nothing of its own covers the old text.
    void repaintLabel();
    void paint();

    void onTextLayoutChanged();
    void onText(const cString&) { onTextLayoutChanged(); }
    void onLineBreakMode(LineBreakMode) { onTextLayoutChanged(); }
    void onWordWrap(bool) { onTextLayoutChanged(); }
    void onFont(std::shared_ptr<zemGraphics::cFont>, std::shared_ptr<zemGraphics::cFont>) { onTextLayoutChanged(); }
    void onAlignment(zemGraphics::Alignment) { repaintLabel(); }
    void onTextColor(const Color4<float>&) { repaintLabel(); }
    void onTransparent(bool);
    void onDisplayable(bool displayable);

    zemCore::cConnectionSet mLabelEvents;
};

}  // namespace zemUI
