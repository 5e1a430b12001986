#pragma once

#include "ui/overlay/table/cTableListDataSource.h"

#include "core/EventBase.h"
#include "core/text/cString.h"
#include "io/cPath.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zemVolumeApp {
class cProsection;
class cProsectionSeries;
}  // namespace zemVolumeApp

namespace Lumivor {

// The rows of the prosections browser. Browser paths: "/" lists the series
// themselves; "/<series index>/" and the directory path inside that series'
// tree ("/0/Thorax/Heart/") list a directory's sub-directories, then its
// prosections. With a search text the rows are, recursively, the matching
// directories (by their own name) and then the matching prosections (by name,
// else description), ignoring case; at the root over every series in list
// order. Nothing is sorted. A row's value is a SeriesRow, a directory's
// browser cPath or a ProsectionRow; the row items draw their own texts.
//
// A path whose series index is not below the number of series (a list
// replaced by a shorter one, a negative number) names no series and lists no
// rows. Made and kept by the prosections view; main thread only.
class cProsectionsTableListDataSource : public zemUI::cTableListDataSource {
public:
    using SeriesPointer = std::shared_ptr<zemVolumeApp::cProsectionSeries>;
    using ProsectionPointer = std::shared_ptr<zemVolumeApp::cProsection>;
    // A series and its index in the series list.
    using SeriesRow = std::pair<SeriesPointer, int>;
    using ProsectionRow = std::pair<SeriesPointer, ProsectionPointer>;

    // After setPath stored a new path and rebuilt the rows.
    zemCore::EventBase<const zemIO::cPath&> directoryChanged;

    // No series, the root path, no search text.
    cProsectionsTableListDataSource();
    ~cProsectionsTableListDataSource() override;

    // Keeps path and search text.
    void setProsectionSeries(std::vector<SeriesPointer> series);
    const std::vector<SeriesPointer>& getProsectionSeries() const { return mSeries; }
    zemIO::cPath getPath() const { return mPath; }
    // The same text does nothing.
    void setPath(const zemIO::cPath& path);
    const zemCore::cString& getSearchText() const { return mSearchText; }
    // The same text does nothing; no directoryChanged.
    void setSearchText(const zemCore::cString& text);
    // The series that the path's first component names ("abc" and "" name
    // series 0); empty for the root and an index outside the list.
    SeriesPointer getSeriesForPath(const zemIO::cPath& path) const;

    std::size_t numberOfRows() override;
    // A series row keyed by the series object, a directory by the hash of
    // its path's text, a prosection by the prosection object.
    zemUI::RowIdentity getRowIdentity(const zemUI::IndexPath& path) override;
    // Always empty.
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;

private:
    bool listsSeries() const;
    void rebuild();
    void scan(const SeriesPointer& series);

    std::vector<SeriesPointer> mSeries;
    zemIO::cPath mPath;
    zemCore::cString mSearchText;
    std::vector<std::pair<SeriesPointer, zemIO::cPath>> mDirectories;
    std::vector<ProsectionRow> mProsections;
};

}  // namespace Lumivor
