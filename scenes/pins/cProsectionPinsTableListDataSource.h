#pragma once

#include "ui/overlay/table/cTableListDataSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemVolumeApp {

class cPin;
class cProsection;

// The rows of the prosections view's pins table: the pins of one
// prosection sorted by display name, with a "Visible" (column 0) and a
// "Labels" (column 1) check box each; every column's text is the display
// name. The rows are the pins as they were when the prosection was set; later
// changes of its pin set are not followed. Made and kept by the view; main
// thread only.
class cProsectionPinsTableListDataSource : public zemUI::cTableListDataSource {
public:
    static constexpr std::int32_t VisibleColumn = 0;
    static constexpr std::int32_t LabelsColumn = 1;

    cProsectionPinsTableListDataSource();
    ~cProsectionPinsTableListDataSource() override;

    // Lists the prosection's pins (none for an empty one) and fires
    // reloaded, unless it is the prosection listed already.
    void setProsection(std::shared_ptr<cProsection> prosection);
    const std::shared_ptr<cProsection>& getProsection() const { return mProsection; }

    // The path's first index is the row; the empty path throws cExceptionBase.
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
    // "Labels" reads as ticked only while the pin itself shows too.
    bool isChecked(const zemUI::IndexPath& path, std::int32_t column) override;
    // Ticking "Labels" shows the pin as well; unticking "Visible" leaves the
    // label flag alone.
    void setChecked(bool checked, const zemUI::IndexPath& path, std::int32_t column) override;
    std::size_t numberOfRows() override { return mSortedPins.size(); }

private:
    const std::shared_ptr<cPin>& pinAt(const zemUI::IndexPath& path) const;

    std::shared_ptr<cProsection> mProsection;
    std::vector<std::shared_ptr<cPin>> mSortedPins;
};

}  // namespace zemVolumeApp
