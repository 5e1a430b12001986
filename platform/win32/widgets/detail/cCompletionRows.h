#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/cComponent.h"

#include "core/text/cString.h"

#include "host/gdi/fonts.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zemUI {

// The rows of a text field's completion popup, drawn one under the other
// from the top, each at least the minimum row height and tall enough for
// the given number of text lines; a left press on a row hands its index to
// the chooser. Made and kept by the text field's peer; main thread only.
class cCompletionRows : public cComponent {
public:
    using tChooser = std::function<void(std::size_t row)>;

    cCompletionRows();

    std::shared_ptr<cNativeComponent> createPeer() override;

    // Minimum row height in logical units.
    void setRows(std::vector<cString> rows, int minimumRowHeight, int linesPerRow);
    const std::vector<cString>& getRows() const { return mRows; }
    int getMinimumRowHeight() const { return mMinimumRowHeight; }
    int getLinesPerRow() const { return mLinesPerRow; }
    void setChooser(tChooser chooser) { mChooser = std::move(chooser); }
    void choose(std::size_t row) const;

private:
    std::vector<cString> mRows;
    int mMinimumRowHeight = 24;
    int mLinesPerRow = 1;
    tChooser mChooser;
};

// The rows' peer: paints them with GDI in the rows' font (the text field's,
// else the message font) and turns a left press into the row under it.
class cCompletionRowsPeer : public cWIN32Component {
public:
    explicit cCompletionRowsPeer(std::shared_ptr<cCompletionRows> rows);

    // In pixels of the window's DPI, measured in the DC with the rows' font.
    int rowHeight(host::HDC dc) const;
    // The row at a client y in pixels; none below the last row.
    std::optional<std::size_t> rowAt(int y) const;

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    std::shared_ptr<cCompletionRows> getRows() const;
    host::HFONT fontHandle() const;
    void paint();
};

}  // namespace zemUI
