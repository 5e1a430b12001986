#pragma once

#include "ui/cComponent.h"

#include <memory>

namespace zemUI {

enum class TaskDialogIcon { None, Error, Information, Warning, Question };

// The main icon of the program's own task dialog, drawn by its peer
// (cNativeTaskDialogIcon) to fill its bounds: a red disc with a white cross
// for an error, a blue disc with "i" for information, a yellow triangle
// with "!" for a warning, a blue disc with "?" for a question. Held by a
// std::shared_ptr; main thread only.
class cTaskDialogIcon : public cComponent {
public:
    explicit cTaskDialogIcon(TaskDialogIcon icon);
    ~cTaskDialogIcon() override;

    std::shared_ptr<cNativeComponent> createPeer() override;

    TaskDialogIcon getIcon() const { return mIcon; }

private:
    TaskDialogIcon mIcon;
};

}  // namespace zemUI
