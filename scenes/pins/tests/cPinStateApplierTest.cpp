/*
 * Checks what a state command does to a pin set, to its change notifications and to the dataset's
 * object bytes, for three ways of applying it. One table sends every row through
 * cPinSet::applyState, starting from the same four pins, which cover the combinations of visible
 * and label shown. With the dataset applier, hide and show act on the object bytes and leave the
 * pins alone, while its label commands act on the pins. A second test calls that applier directly
 * when there are no object bytes to write.
 */
#include "scenes/pins/cPinStateApplier.h"

#include "scenes/pins/cDatasetPinStateApplier.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"

#include "volume/cVolumeAppDataset.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zemCore::ListChangeType;
using zemVolumeApp::cDatasetPinStateApplier;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinSet;
using zemVolumeApp::cPinStateApplier;
using zemVolumeApp::PinSetType;
using zemVolumeApp::PinStateCommand;

namespace {

// The pins' flags as text, one "vt" pair per pin in list order: "V" visible
// or "v" hidden, "T" label shown or "t" hidden.
std::string applierTestFlags(const cPinSet& set) {
    std::string flags;
    set.forEachPin([&flags](const std::shared_ptr<cPin>& pin) {
        if (!flags.empty()) flags += ' ';
        flags += pin->isVisible() ? 'V' : 'v';
        flags += pin->isTextVisible() ? 'T' : 't';
    });
    return flags;
}

// A dataset with an object state model only: objects 5 (added), 9 (added
// and visible) and 30 (added, visible, pinned); every other byte 0.
std::shared_ptr<zemVolumeApp::cVolumeAppDataset> makeApplierTestDataset() {
    auto dataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
    auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    dataset->getStateModel()->setObjectStateModel(objects);
    objects->setState(5, 1);
    objects->setState(9, 3);
    objects->setState(30, 11);
    return dataset;
}

}  // namespace

TEST(cPinStateApplierTest, CommandsPerSetKind) {
    // ClearOnHide and HideEach are the same class built with true and false; they differ in
    // whether HidePins empties the list or hides the pins one by one.
    enum class eApplier { ClearOnHide, HideEach, Dataset };
    // The change counts follow the pins that really differ: ShowPins turns "VT Vt vT vt" into "VT
    // Vt VT Vt" and reports two changes, because the first two pins were visible already. Emptying
    // the list reports one Cleared and no Changed.
    struct sCase {
        const char* name;
        eApplier applier;
        PinStateCommand command;
        const char* flagsAfter;  // from "VT Vt vT vt"
        int changedPairs;
        int clearedPairs;
        const char* objectBytes;  // objects 5, 9, 30, 31 after
    };
    // Used by the rows that expect no effect: pins, notifications and bytes all stay as they were.
    const auto other = static_cast<PinStateCommand>(6);
    // The object bytes are bit flags: 1 added, 2 visible, 8 pinned. Dataset show sets 8 on added
    // objects, so 1 3 11 becomes 9 11 11, and dataset hide clears it, so 11 becomes 3. The
    // "visible labels" rows touch only pins whose own flag is V.
    const sCase cases[] = {
        {"user hide", eApplier::ClearOnHide, PinStateCommand::HidePins, "", 0, 1, "1 3 11 0"},
        {"prosection hide", eApplier::HideEach, PinStateCommand::HidePins, "vT vt vT vt", 2, 0, "1 3 11 0"},
        {"dataset hide", eApplier::Dataset, PinStateCommand::HidePins, "VT Vt vT vt", 0, 0, "1 3 3 0"},
        {"user show", eApplier::ClearOnHide, PinStateCommand::ShowPins, "VT Vt VT Vt", 2, 0, "1 3 11 0"},
        {"dataset show", eApplier::Dataset, PinStateCommand::ShowPins, "VT Vt vT vt", 0, 0, "9 11 11 0"},
        {"hide all labels", eApplier::HideEach, PinStateCommand::HideAllLabels, "Vt Vt vt vt", 2, 0, "1 3 11 0"},
        {"hide visible labels", eApplier::ClearOnHide, PinStateCommand::HideVisibleLabels, "Vt Vt vT vt", 1, 0,
         "1 3 11 0"},
        {"show all labels", eApplier::Dataset, PinStateCommand::ShowAllLabels, "VT VT vT vT", 2, 0, "1 3 11 0"},
        {"show visible labels", eApplier::Dataset, PinStateCommand::ShowVisibleLabels, "VT VT vT vt", 1, 0,
         "1 3 11 0"},
        {"other command", eApplier::ClearOnHide, other, "VT Vt vT vt", 0, 0, "1 3 11 0"},
        {"other command on the dataset", eApplier::Dataset, other, "VT Vt vT vt", 0, 0, "1 3 11 0"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, since dataset show and hide write to the bytes and would change
        // the next row's starting point.
        const auto dataset = makeApplierTestDataset();
        std::shared_ptr<cPinStateApplier> applier;
        switch (c.applier) {
        case eApplier::ClearOnHide: applier = std::make_shared<cPinStateApplier>(true); break;
        case eApplier::HideEach: applier = std::make_shared<cPinStateApplier>(false); break;
        case eApplier::Dataset: applier = std::make_shared<cDatasetPinStateApplier>(dataset); break;
        }
        // The set type is User3D in every row, so differences between the hide rows come from the
        // applier alone.
        auto set = std::make_shared<cPinSet>("Pins", PinSetType::User3D, applier, dataset);
        for (const char* flags : {"VT", "Vt", "vT", "vt"}) {
            auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
            pin->setVisible(flags[0] == 'V');
            pin->setTextVisible(flags[1] == 'T');
            set->addPin(pin);
        }
        int changedPairs = 0, clearedPairs = 0;
        // Added after the four pins are in the set, so that adding them cannot affect the counts.
        set->pinsDidChange.addListener(1, [&](ListChangeType type, const std::shared_ptr<cPin>&) {
            if (type == ListChangeType::Changed) ++changedPairs;
            if (type == ListChangeType::Cleared) ++clearedPairs;
        });

        set->applyState(c.command);

        EXPECT_EQ(applierTestFlags(*set), c.flagsAfter);
        EXPECT_EQ(changedPairs, c.changedPairs);
        EXPECT_EQ(clearedPairs, c.clearedPairs);
        const auto objects = dataset->getObjectStateModel();
        std::string bytes;
        // Object 31 is never given a state; its 0 after dataset show proves that objects not added
        // are not pinned.
        for (std::uint16_t id : {5, 9, 30, 31})
            bytes += (bytes.empty() ? "" : " ") + std::to_string(objects->getState(id));
        EXPECT_EQ(bytes, c.objectBytes);
    }
}

TEST(cPinStateApplierTest, DatasetCommandsWithoutAnObjectModelDoNothing) {
    auto set = std::make_shared<cPinSet>("DatasetPins", PinSetType::Dataset, nullptr, nullptr);
    auto pin = std::make_shared<cPin>(PinSetType::Dataset, 0, nullptr);
    set->addPin(pin);
    const auto emptyDataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
    // One pass has no dataset at all, the other a dataset without an object model. Both use the
    // same set, and "vt" also shows that HidePins did not empty the list, which would give an
    // empty text.
    for (const auto& dataset : {std::shared_ptr<zemVolumeApp::cVolumeAppDataset>(), emptyDataset}) {
        cDatasetPinStateApplier applier(dataset);
        applier.apply(PinStateCommand::ShowPins, *set);
        applier.apply(PinStateCommand::HidePins, *set);
        EXPECT_EQ(applierTestFlags(*set), "vt");
    }
}
