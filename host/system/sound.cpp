#include "host/system/sound.h"

#include <unistd.h>

namespace host {
namespace {

std::mutex gPlayerMutex;
std::shared_ptr<cSoundPlayer> gPlayer;

std::shared_ptr<cSoundPlayer> currentPlayer() {
    std::lock_guard lock(gPlayerMutex);
    if (!gPlayer)
        gPlayer = std::make_shared<cTerminalBell>();
    return gPlayer;
}

}  // namespace

void cTerminalBell::play(SystemSound) {
    if (isatty(STDERR_FILENO) != 1)
        return;
    const char bell = '\a';
    // A bell that cannot be written is simply not heard.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &bell, 1);
}

void cRecordingSoundPlayer::play(SystemSound sound) {
    std::lock_guard lock(mMutex);
    mPlayed.push_back(sound);
}

std::vector<SystemSound> cRecordingSoundPlayer::played() const {
    std::lock_guard lock(mMutex);
    return mPlayed;
}

std::shared_ptr<cSoundPlayer> setSoundPlayer(std::shared_ptr<cSoundPlayer> replacement) {
    std::lock_guard lock(gPlayerMutex);
    gPlayer.swap(replacement);
    return replacement;
}

void playSystemSound(SystemSound sound) {
    // Played outside the lock: a player may take its time.
    currentPlayer()->play(sound);
}

}  // namespace host
