#pragma once

#include "platform/win32/cWIN32Component.h"

#include <memory>

namespace zemUI {

class cFileListView;

// The window system's peer of a file list: a window of its own class that
// paints the rows from the list's top row on, white with black text, the
// selected row in the highlight colour, a folder's name ending in "/".
// Owned by its list; main thread only.
class cNativeFileListView : public cWIN32Component {
public:
    explicit cNativeFileListView(std::shared_ptr<cFileListView> list);
    ~cNativeFileListView() override;

protected:
    sWindowClass getWindowClass() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    void onContentChanged();
    void paint();

    std::weak_ptr<cFileListView> mList;
};

}  // namespace zemUI
