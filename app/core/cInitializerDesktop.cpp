#include "app/core/cInitializerDesktop.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cLumivor.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"

#include "state/cUndoManager.h"

#include "volume/cDownloadedDatasetManager.h"
#include "volume/cLumivorDataset.h"

#include "ui/cUIApplication.h"
#include "ui/input/cMouseCursor.h"
#include "ui/menus/cClipboardMenuController.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "system/JsonFile.h"
#include "system/cFutureAction.h"

#include "io/cResourceInputStreamProducer.h"

#include "core/cLocale.h"
#include "core/math/Inset.h"
#include "core/math/Rectangle.h"
#include "core/text/LocalizedString.h"

#include <charconv>
#include <string>

namespace Lumivor {

namespace {

using zemCore::cString;

constexpr std::int32_t loadingDatasetsText = 387;
constexpr std::int32_t openingDatasetText = 1038;
constexpr int windowSize = 600;

// The option's value as a decimal integer; 0 for anything else.
int optionNumber(const cString& value) {
    const std::string text = value.toStdString();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

}  // namespace

void cInitializerDesktop::createDatasetManager() {
    application().setDatasetManager(std::make_shared<cDownloadedDatasetManager>());
}

void cInitializerDesktop::createUndoAndMenus() {
    cApplicationParts& parts = getApplicationParts();
    application().setUndoManager(std::make_shared<cUndoManager>());
    application().setMenuManager(parts.makeMenuManager());
    application().setMenuHandler(parts.makeMenuHandler());
}

void cInitializerDesktop::createToolbar() {
    if (cPropertyStore::instance().getBool(KVRProperty::TableGestures)) return;
    application().setToolbarManager(getApplicationParts().makeToolbarManager());
}

void cInitializerDesktop::createMainWindow() {
    cApplicationParts& parts = getApplicationParts();
    cPropertyStore& store = cPropertyStore::instance();
    zemUI::readMouseCursors(
        zemUtilities::readJsonStream(zemIO::openResourceStream(cString(u"CustomCursors.json"), zemCore::cLocale::current())),
        true);

    const cString title = application().getProductDisplayName();
    auto mainWindow = std::make_shared<zemUI::cFrame>(title);
    if (auto* ui = dynamic_cast<zemUI::cUIApplication*>(&application())) ui->setMainWindow(mainWindow);
    const zemMath::Rectangle<int> placed = mainWindow->getBounds();
    mainWindow->setBounds(zemMath::Rectangle<int>(placed.x, placed.y, windowSize, windowSize));
    mainWindow->setInsets(zemMath::Inset<int>(6, 6, 6, 6));
    mainWindow->setMinimumSize(zemMath::Dimension2<int>(800, 600));
    if (const auto menus = application().getMenuManager()) mainWindow->setMenuBar(parts.getMenuBar(*menus));
    mainWindow->setBackgroundMode(1);
    if (!store.getBool(KVRProperty::TableGestures)) {
        if (const auto toolbar = application().getToolbarManager()) mainWindow->setToolbar(parts.getToolbar(*toolbar));
    }

    std::shared_ptr<zemUI::cFrame> secondWindow;
    if (store.getBool(KVRProperty::Stereo)) {
        secondWindow = std::make_shared<zemUI::cFrame>(title);
        const zemUI::cMonitorDescriptor monitor(zemUI::MonitorPosition::Secondary);
        const zemMath::Rectangle<int> main = mainWindow->getBounds();
        const zemMath::Rectangle<int> area = monitor.isEmpty() ? main : monitor.getLogicalBounds();
        secondWindow->setBounds(zemMath::Rectangle<int>(area.x, area.y, windowSize, windowSize));
    }
    application().setUIManager(std::make_shared<cUIManager>(mainWindow, secondWindow));
}

bool cInitializerDesktop::afterStart() {
    cInitializer::afterStart();
    const auto progress = application().getStartupProgress();
    if (getMode() == InitializerMode::Startup && progress) {
        progress->setText(zemCore::getLocalizedString(loadingDatasetsText));
        application().repaintStartupWindow();
    }

    const auto datasets = application().getDatasetManager();
    const std::shared_ptr<cLumivorDataset> first =
        datasets && !datasets->getDatasets().empty() ? datasets->getDatasets().front() : nullptr;
    if (!first || first->getLoadState() == DatasetLoadState::NotLoaded) {
        // Nothing to show is a failed start, told as a load without datasets.
        reportNoDatasets();
        return false;
    }
    if (progress) {
        progress->setText(
            zemCore::getLocalizedString(openingDatasetText).replaceAll(cString(u"<DATASET_NAME>"), first->getName()));
        application().repaintStartupWindow();
    }
    datasets->setActiveDataset(first);
    placeMainWindow();
    application().hideStartupWindow();
    application().startupCompleted();
    return true;
}

void cInitializerDesktop::placeMainWindow() {
    cLumivor& lumivor = application();
    lumivor.setWindowsDisplayable(true);
    zemMath::Rectangle<int> bounds(0, 0, 0, 0);
    const struct {
        const char16_t* name;
        int zemMath::Rectangle<int>::*field;
        int sign;
    } options[]{{u"winXNeg", &zemMath::Rectangle<int>::x, -1}, {u"winYNeg", &zemMath::Rectangle<int>::y, -1},
                {u"winX", &zemMath::Rectangle<int>::x, 1},     {u"winY", &zemMath::Rectangle<int>::y, 1},
                {u"winW", &zemMath::Rectangle<int>::width, 1}, {u"winH", &zemMath::Rectangle<int>::height, 1}};
    for (const auto& option : options) {
        const cString name(option.name);
        if (lumivor.hasOption(name)) bounds.*option.field = option.sign * optionNumber(lumivor.option(name));
    }

    const auto manager = lumivor.getUIManager();
    if (manager) {
        if (bounds.width != 0 && bounds.height != 0) manager->getMainWindow()->setBounds(bounds);
        else manager->getMainWindow()->setWindowState(2);
        if (manager->getSecondWindow()) manager->getSecondWindow()->setWindowState(2);
    }
    const auto undo = lumivor.getUndoManager();
    if (undo) undo->resumeRecording();
    if (const auto menus = lumivor.getMenuManager()) {
        if (const auto clipboard = getApplicationParts().getEditClipboardController(*menus))
            clipboard->setWindow(manager ? manager->getMainWindow() : nullptr);
    }
    lumivor.setWindowsShown(true);
    if (undo) {
        std::weak_ptr<cUndoManager> later = undo;
        zemUtilities::performAfter(undoClearDelayMilliseconds, [later] {
            if (const auto alive = later.lock()) alive->clear();
        });
    }
}

}  // namespace Lumivor
