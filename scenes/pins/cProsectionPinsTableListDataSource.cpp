/*
 * Keeps a name-sorted copy of one prosection's pin list and serves it to a table as rows with two
 * check boxes. Only the list is a copy: the pins are shared, so ticks are read from and written to
 * the pins themselves. Choosing a prosection rebuilds the rows and then announces the reload.
 */
#include "scenes/pins/cProsectionPinsTableListDataSource.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"

#include "core/threads/cMutex.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <utility>

namespace zemVolumeApp {

cProsectionPinsTableListDataSource::cProsectionPinsTableListDataSource() = default;

cProsectionPinsTableListDataSource::~cProsectionPinsTableListDataSource() = default;

void cProsectionPinsTableListDataSource::setProsection(std::shared_ptr<cProsection> prosection) {
    // Setting the same prosection again does not refresh the rows; to list its pins anew, set
    // another or an empty one in between.
    if (prosection == mProsection) return;
    mSortedPins.clear();
    mProsection = std::move(prosection);
    if (mProsection && mProsection->getPinSet()) {
        const cPinSet& pinSet = *mProsection->getPinSet();
        // The set changes under its mutex, not always on this thread.
        const std::shared_ptr<zemCore::cMutex> mutex = pinSet.getMutex();
        // Held only while the pointers are copied; the sort and the reload run after it is
        // released.
        const std::lock_guard<zemCore::cMutex> lock(*mutex);
        pinSet.forEachPin([this](const std::shared_ptr<cPin>& pin) { mSortedPins.push_back(pin); });
    }
    // Ordinal: upper case before lower case, no locale.
    std::sort(mSortedPins.begin(), mSortedPins.end(),
              [](const std::shared_ptr<cPin>& a, const std::shared_ptr<cPin>& b) {
                  // Pins with equal names count as equivalent, and std::sort promises no
                  // particular order among them.
                  return a->getDisplayName().compare(b->getDisplayName()) < 0;
              });
    reloaded.fire();
}

// The reference points into mSortedPins and is good only until the next setProsection. Callers
// must pass a row below numberOfRows, which the assert checks in debug builds.
const std::shared_ptr<cPin>& cProsectionPinsTableListDataSource::pinAt(const zemUI::IndexPath& path) const {
    const auto row = static_cast<std::size_t>(path);
    assert(row < mSortedPins.size() && "the table asks only for rows it was told of");
    return mSortedPins[row];
}

zemCore::cString cProsectionPinsTableListDataSource::getText(const zemUI::IndexPath& path, std::int32_t) {
    return pinAt(path)->getDisplayName();
}

bool cProsectionPinsTableListDataSource::isChecked(const zemUI::IndexPath& path, std::int32_t column) {
    const cPin& pin = *pinAt(path);
    if (column == VisibleColumn) return pin.isVisible();
    // A hidden pin whose label flag is set reads as unticked here, and as ticked again once the
    // pin is shown.
    if (column == LabelsColumn) return pin.isVisible() && pin.isTextVisible();
    return false;
}

void cProsectionPinsTableListDataSource::setChecked(bool checked, const zemUI::IndexPath& path, std::int32_t column) {
    cPin& pin = *pinAt(path);
    if (column == VisibleColumn) {
        pin.setVisible(checked);
    } else if (column == LabelsColumn) {
        // Without this, a hidden pin's "Labels" box would still read as unticked after being
        // ticked. Unticking leaves the pin's own visibility alone.
        if (checked) pin.setVisible(true);
        pin.setTextVisible(checked);
    }
}

}  // namespace zemVolumeApp
