/*
 * Turns a list of prosection series, a browser path and a search text into the flat rows that a
 * table list shows. Each setter stores its new value and calls rebuild, which refills the
 * directory and prosection vectors through scan and then fires reloaded. The plain root is the
 * exception: its rows are read straight from the series list, so both row methods ask listsSeries
 * first and must agree on it. Browser paths carry a series index in front of the tree's own path,
 * which scan strips on the way in and puts back on the way out.
 */
#include "app/views/cProsectionsTableListDataSource.h"

#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionSeries.h"

#include <algorithm>
#include <utility>

namespace Lumivor {

namespace {

const zemCore::cString kBrowserRoot(u"/");

bool matchesSearch(const zemCore::cString& text, const zemCore::cString& part) {
    return text.indexOfIgnoreCase(part) >= 0;
}

}  // namespace

cProsectionsTableListDataSource::cProsectionsTableListDataSource() : mPath(kBrowserRoot) {}

cProsectionsTableListDataSource::~cProsectionsTableListDataSource() = default;

void cProsectionsTableListDataSource::setProsectionSeries(std::vector<SeriesPointer> series) {
    mSeries = std::move(series);
    rebuild();
}

void cProsectionsTableListDataSource::setPath(const zemIO::cPath& path) {
    if (path.toString() == mPath.toString()) return;
    mPath = path;
    rebuild();
    directoryChanged.fire(mPath);
}

void cProsectionsTableListDataSource::setSearchText(const zemCore::cString& text) {
    if (text == mSearchText) return;
    mSearchText = text;
    rebuild();
}

cProsectionsTableListDataSource::SeriesPointer cProsectionsTableListDataSource::getSeriesForPath(
    const zemIO::cPath& path) const {
    if (path.toString() == kBrowserRoot || path.isEmpty()) return nullptr;
    const std::vector<zemCore::cString> components = path.getComponents();
    // In "/2/Thorax/" component 1 is "2", the index of the third series.
    const int index = components.size() > 1 ? components[1].toInt() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= mSeries.size()) return nullptr;
    return mSeries[static_cast<std::size_t>(index)];
}

bool cProsectionsTableListDataSource::listsSeries() const {
    return mPath.toString() == kBrowserRoot && mSearchText.isEmpty();
}

std::size_t cProsectionsTableListDataSource::numberOfRows() {
    return listsSeries() ? mSeries.size() : mDirectories.size() + mProsections.size();
}

zemUI::RowIdentity cProsectionsTableListDataSource::getRowIdentity(const zemUI::IndexPath& path) {
    if (path.getCount() == 0) return {};
    const auto row = static_cast<std::size_t>(path.at(0));
    if (listsSeries()) {
        if (row >= mSeries.size()) return {};
        return {reinterpret_cast<std::uintptr_t>(mSeries[row].get()), SeriesRow(mSeries[row], static_cast<int>(row))};
    }
    if (row < mDirectories.size()) return {mDirectories[row].second.toString().hashCode(), mDirectories[row].second};
    // Prosections follow the directories: with 3 directories, row 4 is prosection 1.
    const std::size_t prosection = row - mDirectories.size();
    if (prosection >= mProsections.size()) return {};
    return {reinterpret_cast<std::uintptr_t>(mProsections[prosection].second.get()), mProsections[prosection]};
}

zemCore::cString cProsectionsTableListDataSource::getText(const zemUI::IndexPath&, std::int32_t) { return {}; }

void cProsectionsTableListDataSource::rebuild() {
    mDirectories.clear();
    mProsections.clear();
    if (mPath.toString() == kBrowserRoot) {
        // Without a search text both vectors stay empty here, as the root's rows come from
        // mSeries.
        if (!mSearchText.isEmpty())
            for (const SeriesPointer& series : mSeries) scan(series);
    } else if (const SeriesPointer series = getSeriesForPath(mPath)) {
        scan(series);
    }
    reloaded.fire();
}

void cProsectionsTableListDataSource::scan(const SeriesPointer& series) {
    const auto& tree = series ? series->getDirectoryTree() : nullptr;
    if (!tree) return;
    const bool recursive = !mSearchText.isEmpty();
    // Drops the root and the series index: "/0/Thorax/Heart/" becomes "/Thorax/Heart/", a path
    // inside the tree.
    const zemIO::cPath directory(kBrowserRoot + mPath.subPathAfter(2).toString());
    const auto found = std::find(mSeries.begin(), mSeries.end(), series);
    // Gives tree paths their browser form again, "/Thorax/" of series 0 becoming "/0/Thorax/", so
    // that setPath can take a directory row's value as it is. The index is that of the first equal
    // pointer, also for a series listed twice.
    const zemCore::cString prefix =
        found == mSeries.end() ? zemCore::cString()
                               : kBrowserRoot + zemCore::cString::format("%d", static_cast<int>(found - mSeries.begin())) + kBrowserRoot;
    for (const zemIO::cPath& treePath : tree->getDirectoryPaths(directory, recursive)) {
        if (!recursive || matchesSearch(treePath.getName(), mSearchText))
            mDirectories.emplace_back(series, zemIO::cPath(prefix + treePath.subPathAfter(1).toString()));
    }
    for (const ProsectionPointer& prosection : tree->getObjects(directory, recursive)) {
        if (!recursive || matchesSearch(prosection->getName(), mSearchText) ||
            matchesSearch(prosection->getDescription(), mSearchText))
            mProsections.emplace_back(series, prosection);
    }
}

}  // namespace Lumivor
