#pragma once

#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cWICStreamIO.h"
#include "ui/UserOption.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/overlay/OptionPane.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cUNCPath.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

using Rgba = std::array<int, 4>;

// Pixel (x, y) in red, green, blue, alpha whatever the channel order;
// alpha 255 for a picture without one.
inline Rgba rgbaOf(const zemImaging::cImage& image, unsigned x, unsigned y) {
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    image.getPixel(x, y, bytes);
    using zemImaging::PixelFormat;
    const PixelFormat format = image.pixelFormat();
    const bool blueFirst = format == PixelFormat::BGR || format == PixelFormat::BGRA;
    const bool alpha = format == PixelFormat::RGBA || format == PixelFormat::BGRA;
    return {blueFirst ? bytes[2] : bytes[0], bytes[1], blueFirst ? bytes[0] : bytes[2], alpha ? bytes[3] : 255};
}

// A saved view of the head: the PNG clear around what is drawn, the JPEG
// flattened on the default background colour (within its error); the
// middle is the head either way.
inline void expectSavedHeadPicture(const zemImaging::cImage& saved) {
    const Rgba corner = rgbaOf(saved, 0, 0);
    const Rgba middle = rgbaOf(saved, saved.width() / 2, saved.height() / 2);
    EXPECT_EQ(middle[3], 255);
    if (zemImaging::channelsOfFormat(saved.pixelFormat()) == 4) {
        EXPECT_EQ(corner[3], 0);
        return;
    }
    EXPECT_NEAR(corner[0], 70, 8);
    EXPECT_NEAR(corner[1], 108, 8);
    EXPECT_NEAR(corner[2], 128, 8);
    EXPECT_GT(std::abs(middle[0] - corner[0]) + std::abs(middle[1] - corner[1]) + std::abs(middle[2] - corner[2]), 30);
}

// How far two pictures of one size lie apart in their first channels (red,
// green, blue, alpha): the largest difference of a channel and the mean.
struct sPictureDifference {
    int largest = 0;
    double mean = 0.0;
};
inline sPictureDifference pictureDifference(const zemImaging::cImage& one, const zemImaging::cImage& other,
                                            int channels) {
    sPictureDifference difference;
    if (one.size() != other.size()) return {255, 255.0};
    long total = 0;
    for (unsigned y = 0; y < one.height(); ++y)
        for (unsigned x = 0; x < one.width(); ++x) {
            const Rgba a = rgbaOf(one, x, y), b = rgbaOf(other, x, y);
            for (int c = 0; c < channels; ++c) {
                const int d = std::abs(a[c] - b[c]);
                difference.largest = std::max(difference.largest, d);
                total += d;
            }
        }
    difference.mean = double(total) / (double(one.width()) * one.height() * channels);
    return difference;
}

// The save dialogs of the image commands, scripted: each logs its filters
// and initial path and answers the next answer of the script, choosing
// its file for an answer that chooses. The error boxes are recorded.
class cScriptedImageSaving {
public:
    struct sError {
        std::string message;
        std::string title;
        zemUI::QuestionOptionSet optionSet;
        zemUI::QuestionMessageType messageType;
    };

    cScriptedImageSaving() {
        zemUI::installFileChooserPeerMaker([this](std::weak_ptr<zemUI::cFileChooser> chooser) {
            return std::make_shared<cPeer>(std::move(chooser), *this);
        });
        zemUI::installTaskDialog([this](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
            errors.push_back({options->getMessage().toStdString(), options->getTitle().toStdString(),
                              options->getOptionSet(), options->getMessageType()});
            return zemUI::kUserOptionOK;
        });
    }
    ~cScriptedImageSaving() {
        zemUI::installTaskDialog(nullptr);
        zemUI::installFileChooserPeerMaker(nullptr);
    }
    cScriptedImageSaving(const cScriptedImageSaving&) = delete;
    cScriptedImageSaving& operator=(const cScriptedImageSaving&) = delete;

    // The next dialog answers this, choosing the file of that name in the
    // scratch folder.
    void choose(const std::string& name, zemUI::UserOption answer = zemUI::kUserOptionOK) {
        chooseAt(scratch / name, answer);
    }
    void chooseAt(const std::string& path, zemUI::UserOption answer = zemUI::kUserOptionOK) {
        chosen = path;
        nextAnswer = answer;
    }
    // The chosen file as read by the program's codecs; the system decoder
    // for BMP, which they only write.
    std::unique_ptr<zemImaging::cImage> readBack() const {
        const zemIO::cFile file(zemIO::cUNCPath(zemCore::cString(chosen.c_str())));
        if (!file.getName().endsWithIgnoreCase(zemCore::cString(u".bmp"))) return zemImaging::readImageFromFile(file, 0);
        zemIO::cFileInputStream in(file);
        return zemImaging::cWICStreamIO().readImage(in, 0);
    }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What the scratch folder holds, by name.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    lumivorTesting::cScratchFolder scratch;
    std::string chosen;
    zemUI::UserOption nextAnswer = zemUI::kUserOptionOK;
    std::string dialogs;
    std::vector<sError> errors;

private:
    class cPeer : public zemUI::cFileChooserPeer {
    public:
        cPeer(std::weak_ptr<zemUI::cFileChooser> chooser, cScriptedImageSaving& script)
            : mChooser(std::move(chooser)), mScript(script) {}
        zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override { return zemUI::kUserOptionCancel; }
        zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const zemIO::cUNCPath& initialPath) override {
            const auto chooser = mChooser.lock();
            for (const auto& filter : chooser->getFilters())
                mScript.dialogs += std::string(filter->getDescription().utf8()) + " (" +
                                   std::string(filter->getPatternText().utf8()) + "); ";
            mScript.dialogs += "from '" + std::string(initialPath.toString().utf8()) + "'\n";
            if (zemUI::isAffirmativeUserOption(mScript.nextAnswer))
                chooser->addSelectedFile(zemIO::cFile(zemIO::cUNCPath(zemCore::cString(mScript.chosen.c_str()))));
            return mScript.nextAnswer;
        }
        zemCore::ExitStatus runFolderDialog(const zemCore::cString&, zemUI::cWindow*) override {
            return zemUI::kUserOptionCancel;
        }
        int getSelectedFilterIndex() const override { return 0; }

    private:
        std::weak_ptr<zemUI::cFileChooser> mChooser;
        cScriptedImageSaving& mScript;
    };
};

}  // namespace LumivorTest
