#include "core/SystemSound.h"

#include "host/system/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

TEST(SystemSoundTest, MessageBeepPlaysOnlyTheThreeKnownKinds) {
    auto recorder = std::make_shared<host::cRecordingSoundPlayer>();
    const auto previous = host::setSoundPlayer(recorder);
    for (std::int32_t kind : {0, 1, -1, 2, -2, 16, 0xFFFF})
        zemCore::messageBeep(kind);
    host::setSoundPlayer(previous);

    EXPECT_EQ(recorder->played(), (std::vector<host::SystemSound>{host::SystemSound::Information,
                                                                  host::SystemSound::Warning,
                                                                  host::SystemSound::SimpleBeep}));
}

}  // namespace
