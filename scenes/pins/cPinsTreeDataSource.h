#pragma once

#include "scenes/pins/PinSetType.h"

#include "ui/overlay/table/cTableTreeDataSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zemUI {
class cTableColumn;
}

namespace zemVolumeApp {

class cPin;
class cPinManager;
class cPinSet;

// The developer tools' "Pins" window: every pin of every set of the pin
// manager as a tree of set rows (ascending kind), pin rows (list order,
// titled by identifier) and 13 attribute rows with a value column. It reads
// the manager afresh at every question and changes nothing; it reloads when
// the manager's sets come and go and when any set's pins change. Main thread
// only; the sets' lists are read without their mutexes.
class cPinsTreeDataSource : public zemUI::cTableTreeDataSource {
public:
    static constexpr std::size_t AttributeCount = 13;

    explicit cPinsTreeDataSource(std::shared_ptr<cPinManager> pinManager);
    // Leaves the manager's and its sets' events.
    ~cPinsTreeDataSource() override;

    // "Dataset", "Prosection", "User3D", "UserProsection", else "None".
    static zemCore::cString pinSetTypeName(PinSetType type);
    // A text column without a title and a 300-wide "Value" text column.
    static std::vector<std::shared_ptr<zemUI::cTableColumn>> makeColumns();

    // Follows the manager (empty for none) and its sets, and reloads.
    void setPinManager(std::shared_ptr<cPinManager> pinManager);
    const std::shared_ptr<cPinManager>& getPinManager() const { return mPinManager; }

    // Column 0 of the empty path throws std::out_of_range; paths past the
    // rows that numberOfChildren announced are outside the contract.
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
    bool isEmpty() override;
    // The empty path throws std::out_of_range while the manager holds a set.
    std::size_t numberOfChildren(const zemUI::IndexPath& path) override;

private:
    std::uint64_t listenerId() const;
    void leavePinManager();
    void followPinSet(cPinSet& pinSet);
    // The manager's sets with their kinds, in ascending kind.
    std::vector<std::pair<PinSetType, std::shared_ptr<cPinSet>>> pinSets() const;
    static std::shared_ptr<cPin> pinAt(const cPinSet& pinSet, std::uint64_t index);
    static std::size_t pinCount(const cPinSet& pinSet);
    static zemCore::cString attributeText(const cPin& pin, std::uint64_t attribute);

    std::shared_ptr<cPinManager> mPinManager;
};

}  // namespace zemVolumeApp
