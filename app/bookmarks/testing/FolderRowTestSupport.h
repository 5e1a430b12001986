#pragma once

#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "ui/UserOption.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "canvas/cD2DGraphics2D.h"
#include "host/system/sound.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

// The folder rows as their tests see them: the published favorites manager
// of cFavoritesFixture, the light overlay theme current (the rows' shared
// pictures take their tint from the theme current when the first row is
// made), an offscreen renderer to lay rows out with, a sound player that
// records, and a task dialog that answers each question with the next of
// answers (0 when none is left) and logs "asked <title>|<message>|<option
// set>|<message type>" into rowLog, where the rows' tests log their
// reports too.
class cFolderRowFixture : public cFavoritesFixture {
protected:
    void SetUp() override {
        cFavoritesFixture::SetUp();
        store().setValue(Lumivor::KVRProperty::FavoritesManager, manager);
        mSavedTheme = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(theme.get());
        mSavedSoundPlayer = host::setSoundPlayer(sounds);
        zemUI::installTaskDialog([this](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
            rowLog.push_back("asked " + std::string(options->getTitle().utf8()) + "|" +
                          std::string(options->getMessage().utf8()) + "|" +
                          std::to_string(options->getOptionSet()) + "|" + std::to_string(options->getMessageType()));
            const zemUI::UserOption answer = answers.empty() ? zemUI::kUserOptionNone : answers.front();
            if (!answers.empty()) answers.pop_front();
            if (const auto handler = options->getCompletionHandler()) handler(answer);
            return answer;
        });
    }

    void TearDown() override {
        zemUI::installTaskDialog({});
        host::setSoundPlayer(mSavedSoundPlayer);
        zemUI::setCurrentTheme(mSavedTheme);
        cFavoritesFixture::TearDown();
    }

    std::size_t beeps() const { return sounds->played().size(); }

    std::shared_ptr<zemUI::cOverlayControlTheme> theme = std::make_shared<zemUI::cOverlayControlWindowsTheme>();
    std::shared_ptr<zemGraphics::cGraphics2D> canvas = zemGraphics::cD2DGraphics2D::create({300, 50}, true);
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);
    std::shared_ptr<host::cRecordingSoundPlayer> sounds = std::make_shared<host::cRecordingSoundPlayer>();
    std::deque<zemUI::UserOption> answers;
    std::vector<std::string> rowLog;

private:
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
    std::shared_ptr<host::cSoundPlayer> mSavedSoundPlayer;
};

}  // namespace LumivorTest
