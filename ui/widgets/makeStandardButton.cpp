#include "ui/widgets/makeStandardButton.h"

#include "ui/widgets/cButton.h"

namespace zemUI {

std::shared_ptr<cButton> makeStandardButton(StandardButton kind) {
    const char16_t* text = nullptr;
    switch (kind) {
        case StandardButton::OK: text = u"OK"; break;
        case StandardButton::Cancel: text = u"Cancel"; break;
        case StandardButton::Browse: text = u"Browse"; break;
        case StandardButton::Apply: text = u"Apply"; break;
    }
    if (!text) return nullptr;
    auto button = std::make_shared<cButton>(cString(text));
    button->setMinimumSize(Dimension2<int>(75, 23));
    button->setMaximumSize(Dimension2<int>(75, 23));
    return button;
}

}  // namespace zemUI
