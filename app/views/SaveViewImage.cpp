/*
 * Runs the save command from file dialog to written file. saveViewImage asks for the target and
 * hands it to writeViewImage, which picks the background by the file's ending, calls the caller's
 * renderer while a scope object keeps the plane lines hidden, and encodes the result. The helpers
 * report failure by throwing, because saveViewImage catches it and shows the message in a box over
 * the same window.
 */
#include "app/views/SaveViewImage.h"

#include "scenes/cCrossSectionScene.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "ui/UserOption.h"
#include "ui/cUIApplication.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/overlay/OptionPane.h"
#include "ui/windows/cWindow.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"
#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"
#include "core/text/cString.h"

#include <exception>

namespace Lumivor {

namespace {

using zemCore::cString;

constexpr zemUI::QuestionOptionSet kSaveImageErrorOptions = 4;  // OK only
constexpr zemUI::QuestionMessageType kSaveImageErrorIcon = 1;
constexpr std::int32_t kSaveImageErrorTitle = 418;  // the product's name

// Puts the plane lines back as they were, also when the render throws.
class cHiddenPlaneLines {
public:
    explicit cHiddenPlaneLines(zemVolumeApp::cCrossSectionScene* scene)
        : mScene(scene), mShown(scene && scene->isAxesShown()) {
        // Without a scene the constructor and destructor both do nothing, so callers can pass null
        // straight through.
        if (mScene) mScene->setAxesShown(false);
    }
    ~cHiddenPlaneLines() {
        if (mScene) mScene->setAxesShown(mShown);
    }
    // A copy would restore the scene a second time, possibly in the middle of a later render.
    cHiddenPlaneLines(const cHiddenPlaneLines&) = delete;
    cHiddenPlaneLines& operator=(const cHiddenPlaneLines&) = delete;

private:
    zemVolumeApp::cCrossSectionScene* mScene;
    // Read in the initializer list, before the constructor's body switches the lines off; lines
    // that were already hidden therefore stay hidden afterwards.
    bool mShown;
};

// Three channels in the render's channel order; JPEG keeps no alpha.
std::unique_ptr<zemImaging::cImage> flattenedImage(const zemImaging::cImage& image) {
    using zemImaging::PixelFormat;
    // Only RGBA maps to RGB; every other source format gets BGR.
    const PixelFormat format = image.pixelFormat() == PixelFormat::RGBA ? PixelFormat::RGB : PixelFormat::BGR;
    auto flat = std::make_unique<zemImaging::cImage>(image.rowOrder(), image.size(), format, image.componentType());
    flat->copyFrom(image, 255);
    return flat;
}

void writeViewImage(const tViewImageRenderer& render, zemVolumeApp::cCrossSectionScene* planeLines,
                    const zemIO::cFile& file) {
    // Compares the ending without case, so PNG and png match; a name with jpg, another ending or
    // none takes the opaque path.
    const bool png = file.getFilename().getExtension().equalsIgnoreCase(cString(u"png"));
    const zemMath::Color4<float> transparent(0.0f, 0.0f, 0.0f, 0.0f);
    std::unique_ptr<zemImaging::cImage> image;
    {
        // The inner scope ends right after the render, so the lines are back before the null check
        // can throw and before the encoding starts.
        const cHiddenPlaneLines hidden(planeLines);
        image = render(png ? &transparent : nullptr);
    }
    if (!image) throw zemCore::cExceptionBase(cString(u"The view could not be drawn into an image."));
    if (!png) image = flattenedImage(*image);
    zemImaging::writeImageToFile(*image, file, 0);
}

void showSaveImageError(const std::shared_ptr<zemUI::cWindow>& owner, const cString& message) {
    zemUI::showOptionPane(owner, message, zemCore::getLocalizedString(kSaveImageErrorTitle), kSaveImageErrorOptions,
                          kSaveImageErrorIcon);
}

}  // namespace

void saveViewImage(const tViewImageRenderer& render, zemVolumeApp::cCrossSectionScene* planeLines) {
    const auto chooser = zemUI::cFileChooser::create();
    chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(cString(u"png"), cString(u"PNG Image")));
    chooser->addFilter(
        std::make_shared<zemUtilities::cExtensionFileFilter>(cString(u"jpg,jpeg"), cString(u"JPEG Image")));
    const zemUI::cUIApplication* application = zemUI::getUIApplication();
    const std::shared_ptr<zemUI::cWindow> owner = application ? application->getMainWindow() : nullptr;
    const zemCore::ExitStatus answer = chooser->showSaveDialog(owner, zemIO::cUNCPath());
    // The empty check also guards the front() call below, which needs at least one file.
    if (!zemUI::isAffirmativeUserOption(static_cast<zemUI::UserOption>(answer)) || chooser->getSelectedFiles().empty())
        return;
    // A failure ends here: the menu's dispatch is no place for it.
    try {
        writeViewImage(render, planeLines, chooser->getSelectedFiles().front());
    } catch (const zemCore::cExceptionBase& failure) {
        showSaveImageError(owner, failure.message);
    } catch (const std::exception& failure) {
        showSaveImageError(owner, cString(failure.what()));
    }
}

}  // namespace Lumivor
