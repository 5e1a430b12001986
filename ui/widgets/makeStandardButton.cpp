/*
 * Builds dialog buttons from a caption table that reaches further than the factory, so 5 and 6
 * have a caption but yield no button.
 */
#include "ui/widgets/makeStandardButton.h"

#include "ui/widgets/cButton.h"

namespace zemUI {

std::shared_ptr<cButton> makeStandardButton(StandardButton kind) {
    const int number = static_cast<int>(kind);
    // A cast can put any int into the enum, so the number is checked before a button is made.
    if (number < static_cast<int>(StandardButton::OK) || number > static_cast<int>(StandardButton::Apply))
        return nullptr;
    auto button = std::make_shared<cButton>(standardButtonCaption(number));
    button->setMinimumSize(Dimension2<int>(75, 23));
    button->setMaximumSize(Dimension2<int>(75, 23));
    return button;
}

zemCore::cString standardButtonCaption(int kind) {
    switch (kind) {
        case 1: return cString(u"OK");
        case 2: return cString(u"Cancel");
        case 3: return cString(u"Browse");
        case 4: return cString(u"Apply");
        case 5: return cString(u"Stop Light");
        case 6: return cString(u"Stop Dark");
        default: return cString();
    }
}

}  // namespace zemUI
