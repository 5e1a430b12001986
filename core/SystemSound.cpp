/*
 * Maps a small integer code to one of three host sounds; a code outside -1, 0 and 1 is ignored
 * silently.
 */
#include "core/SystemSound.h"

#include "host/system/sound.h"

namespace zemCore {

void messageBeep(std::int32_t kind) {
    switch (kind) {
    case 0:
        host::playSystemSound(host::SystemSound::Information);
        break;
    case 1:
        host::playSystemSound(host::SystemSound::Warning);
        break;
    case -1:
        host::playSystemSound(host::SystemSound::SimpleBeep);
        break;
    default:
        break;
    }
}

}  // namespace zemCore
