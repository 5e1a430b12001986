#include "host/system/sound.h"

#include <gtest/gtest.h>

namespace {

TEST(hostSoundTest, PlaysOnTheInstalledPlayerUntilReplaced) {
    auto recorder = std::make_shared<host::cRecordingSoundPlayer>();
    const auto previous = host::setSoundPlayer(recorder);
    host::playSystemSound(host::SystemSound::Warning);
    host::playSystemSound(host::SystemSound::SimpleBeep);
    EXPECT_EQ(host::setSoundPlayer(previous), recorder);
    host::playSystemSound(host::SystemSound::Information);

    EXPECT_EQ(recorder->played(),
              (std::vector<host::SystemSound>{host::SystemSound::Warning, host::SystemSound::SimpleBeep}));
}

}  // namespace
