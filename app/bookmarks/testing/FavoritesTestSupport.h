#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "app/core/KVRProperty.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "state/cState.h"
#include "state/cUndoManager.h"
#include "state/testing/cReaderStateServices.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "system/PreferenceLocations.h"
#include "core/testing/LocaleTestSupport.h"
#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

// The application as the favorites manager's tests see it: no dataset or
// views, and a UI manager whose thumbnail is one small picture, counted.
class cThumbnailStateServices : public LumivorStateTesting::cReaderStateServices {
public:
    std::shared_ptr<zemImaging::cImage> makeThumbnail() override {
        ++thumbnails;
        if (capturing) capturing();
        return thumbnail;
    }

    std::shared_ptr<zemImaging::cImage> thumbnail = std::make_shared<zemImaging::cImage>(
        zemMath::Dimension2<unsigned>(4, 4), zemImaging::PixelFormat::BGRA, 0, nullptr);
    int thumbnails = 0;
    // Called as each thumbnail is made.
    std::function<void()> capturing;
};

// A favorites manager in a property store of its own, with thumbnails on,
// an undo manager that records, English texts, and one log of its events
// and of every save that writes ("save"), in order. Every report of the
// process is kept in errors. The user's preferences, beside which the
// bookmarks are saved, lie in a scratch folder under a file name of the test
// alone: the process keeps each preferences store it opened by its name.
// The Trash is in the scratch folder too.
class cFavoritesFixture : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        zemTest::cLocaleFixture::SetUp();
        mEnvironment.set("XDG_CONFIG_HOME", (mScratch / "config").c_str());
        mEnvironment.set("XDG_DATA_HOME", (mScratch / "data").c_str());
        mPreferencesFileName = zemUtilities::getPreferencesFileName();
        static int tests = 0;
        zemUtilities::setPreferencesFileName(zemCore::cString("favorites-test-" + std::to_string(++tests) + ".json"));
        Lumivor::installStateServices(services);
        store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, true);
        undo = std::make_shared<Lumivor::cUndoManager>();
        undo->resumeRecording();
        store().setValue(Lumivor::KVRProperty::UndoManager, undo);
        manager = std::make_shared<Lumivor::cFavoritesManager>();
        manager->setSaveObserver([this](Lumivor::cFavoritesManager::SaveStep step) {
            if (step == Lumivor::cFavoritesManager::SaveStep::Started) log.push_back("save");
        });
        manager->itemAdded.addListener(1, [this](const auto& state, const zemIO::cPath& path, std::size_t row,
                                                 bool committed) {
            log.push_back("added " + item(state) + " " + path.toString().utf8() + " " + std::to_string(row) +
                          (committed ? " true" : " false"));
        });
        manager->itemRemoving.addListener(1, [this](const auto& state, const zemIO::cPath& path, std::size_t row) {
            log.push_back("removing " + item(state) + " " + path.toString().utf8() + " " + std::to_string(row));
        });
        manager->itemRemoved.addListener(1, [this](const auto& state, const zemIO::cPath& path) {
            log.push_back("removed " + item(state) + " " + path.toString().utf8());
        });
        manager->itemMoved.addListener(1, [this](const auto& state, const zemIO::cPath& from, std::size_t oldIndex,
                                                 const zemIO::cPath& to, std::size_t newIndex) {
            log.push_back("moved " + item(state) + " " + from.toString().utf8() + " " + std::to_string(oldIndex) +
                          " " + to.toString().utf8() + " " + std::to_string(newIndex));
        });
        manager->favoriteApplied.addListener(1, [this](const auto& state) {
            log.push_back("applied " + (state ? state->getName().utf8() : std::string("null")));
        });
        zemCore::cErrorProducer::globalErrorEvent().addListener(
            reinterpret_cast<std::uintptr_t>(this),
            [this](std::shared_ptr<zemCore::cError> error) { errors.push_back(std::move(error)); });
    }

    void TearDown() override {
        zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(this));
        manager.reset();
        undo.reset();
        Lumivor::installStateServices(nullptr);
        zemUtilities::setPreferencesFileName(mPreferencesFileName);
        zemTest::cLocaleFixture::TearDown();
    }

    Lumivor::cPropertyStore& store() { return mStore.store(); }

public:
    static std::shared_ptr<Lumivor::cState> named(const char* name) {
        auto state = std::make_shared<Lumivor::cState>();
        state->setName(name);
        return state;
    }

    static std::string names(const std::vector<std::shared_ptr<Lumivor::cState>>& states) {
        std::string text;
        for (const auto& state : states) text += std::string(text.empty() ? "" : ",") + state->getName().utf8();
        return text;
    }

    static std::string item(const std::shared_ptr<Lumivor::cState>& state) {
        return state ? state->getName().utf8() : "folder";
    }

protected:
    lumivorTesting::cScratchFolder mScratch;
    cScopedEnvironment mEnvironment;
    zemCore::cString mPreferencesFileName;
    cScopedPropertyStore mStore;
    std::shared_ptr<cThumbnailStateServices> services = std::make_shared<cThumbnailStateServices>();
    std::shared_ptr<Lumivor::cUndoManager> undo;
    std::shared_ptr<Lumivor::cFavoritesManager> manager;
    std::vector<std::string> log;
    std::vector<std::shared_ptr<zemCore::cError>> errors;
};

}  // namespace LumivorTest
