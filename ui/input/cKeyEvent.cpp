/*
 * Stores the six values of a key event at construction, moving the shared source in, and defines
 * the virtual destructor out of line.
 */
#include "ui/input/cKeyEvent.h"

#include <utility>

namespace zemUI {

cKeyEvent::cKeyEvent(KeyEventKind action, std::int32_t rawCode, KeyType keyType, ModifierFlags modifiers,
                     bool fromTextInput, std::shared_ptr<cComponent> source)
    : mAction(action),
      mRawCode(rawCode),
      mKeyType(keyType),
      mModifiers(modifiers),
      mFromTextInput(fromTextInput),
      mSource(std::move(source)) {}

cKeyEvent::~cKeyEvent() = default;

}  // namespace zemUI
