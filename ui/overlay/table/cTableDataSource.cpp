/*
 * Holds the answers a data source gives when it overrides nothing but the cell text. Questions get
 * fixed values, and the setters drop what they are told. The two ways of using a cell both end in
 * cellActivated, so a source can handle them in that one place.
 */
#include "ui/overlay/table/cTableDataSource.h"

namespace zemUI {

bool cTableDataSource::isChecked(const IndexPath&, std::int32_t) { return false; }

void cTableDataSource::setChecked(bool, const IndexPath&, std::int32_t) {}

std::int32_t cTableDataSource::getToggleState(const IndexPath&, std::int32_t) { return 0; }

void cTableDataSource::setToggleState(std::int32_t, const IndexPath&, std::int32_t) {}

bool cTableDataSource::isRowEnabled(const IndexPath&) { return true; }

bool cTableDataSource::canSelectRow(const IndexPath&) { return true; }

bool cTableDataSource::isCellEnabled(const IndexPath&, std::int32_t) { return true; }

zemMath::Color4<float> cTableDataSource::getRowColor(const IndexPath&, std::int32_t) {
    return zemMath::Color4<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

std::uint64_t cTableDataSource::getImageSetIndex(const IndexPath&, std::int32_t) { return 0; }

// The modifiers and the point are dropped here, so a source that needs them overrides this method,
// and then cellActivated runs for taps only if the override calls it.
std::int32_t cTableDataSource::buttonTapped(const IndexPath& path, std::int32_t column, ModifierFlags,
                                            zemMath::Point2<int>) {
    return cellActivated(path, column);
}

std::int32_t cTableDataSource::spareActivation(const IndexPath& path, std::int32_t column, ModifierFlags,
                                               zemMath::Point2<int>) {
    return cellActivated(path, column);
}

// The result travels back through buttonTapped, where 1, unlike 2, asks for no drag.
std::int32_t cTableDataSource::cellActivated(const IndexPath&, std::int32_t) { return 1; }

std::shared_ptr<cOverlayControl> cTableDataSource::getDragObject(const IndexPath&, std::int32_t) { return {}; }

bool cTableDataSource::canInsertRows(std::int64_t, const std::set<IndexPath>&) { return false; }

bool cTableDataSource::canDropOnRow(std::int64_t, const std::set<IndexPath>&) { return false; }

bool cTableDataSource::insertRows(std::int64_t, const std::set<IndexPath>&) { return false; }

bool cTableDataSource::dropOnRow(std::int64_t, const std::set<IndexPath>&) { return false; }

// Rows all answer key 0 with an empty payload.
RowIdentity cTableDataSource::getRowIdentity(const IndexPath&) { return {}; }

}  // namespace zemUI
