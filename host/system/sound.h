#pragma once

#include <memory>
#include <mutex>
#include <vector>

// The system's alert sounds (MessageBeep). Any thread may play one.
namespace host {

enum class SystemSound { SimpleBeep, Information, Warning };

// Where alert sounds go.
class cSoundPlayer {
public:
    virtual ~cSoundPlayer() = default;
    // Never fails: a sound that cannot be made is left out.
    virtual void play(SystemSound sound) = 0;
};

// Rings the bell of the terminal the process was started from: every sound
// is the one bell, written to standard error while that is a terminal, so
// that a redirected stream never receives it.
class cTerminalBell final : public cSoundPlayer {
public:
    void play(SystemSound sound) override;
};

// Keeps what was played, for tests.
class cRecordingSoundPlayer final : public cSoundPlayer {
public:
    void play(SystemSound sound) override;
    std::vector<SystemSound> played() const;

private:
    mutable std::mutex mMutex;
    std::vector<SystemSound> mPlayed;
};

// Replaces the process-wide player and returns the previous one; an empty
// pointer brings back the terminal bell, with which the process starts.
std::shared_ptr<cSoundPlayer> setSoundPlayer(std::shared_ptr<cSoundPlayer> replacement);

// Plays the sound on the process-wide player.
void playSystemSound(SystemSound sound);

}  // namespace host
