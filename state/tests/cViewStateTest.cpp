#include "state/cViewState.h"

#include "host/text/Json.h"

#include <gtest/gtest.h>

#include <string>

using namespace Lumivor;

namespace {

json11::Json parse(const std::string& text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error;
    return value;
}

struct sReadCase {
    const char* json;
    ViewMode mode;
    ViewKind mainView;
    TouchLayout layout;
    ViewKind expanded;
    bool prosection;
    bool aux;
    std::int32_t areas;
};

TEST(cViewStateTest, ReadsTheStringAndArrayForms) {
    const sReadCase cases[] = {
        {R"("classic:coronal")", ViewMode::Classic, ViewKind::Coronal, TouchLayout::None, ViewKind::None, false, false, 0},
        {R"("classic:axial")", ViewMode::Classic, ViewKind::Transverse, TouchLayout::None, ViewKind::None, false, false, 0},
        {R"("touch:mpr_3d:sagittal")", ViewMode::Touch, ViewKind::None, TouchLayout::CrossSection3D, ViewKind::Sagittal,
         false, false, 12},
        {R"("touch:lesson")", ViewMode::Touch, ViewKind::None, TouchLayout::Lesson, ViewKind::None, false, false, 2},
        {R"("touch")", ViewMode::Touch, ViewKind::None, TouchLayout::None, ViewKind::None, false, false, 0},
        // Names compare with case.
        {R"("Full")", ViewMode::None, ViewKind::None, TouchLayout::None, ViewKind::None, false, false, 0},
        {R"("classic:Coronal")", ViewMode::Classic, ViewKind::None, TouchLayout::None, ViewKind::None, false, false, 0},
        {R"([])", ViewMode::Touch, ViewKind::None, TouchLayout::None, ViewKind::None, false, false, 0},
        {R"([{"name":  "3d"}, {"name":  "mpr", "expanded":  "coronal"}])", ViewMode::Touch, ViewKind::None,
         TouchLayout::CrossSection3D, ViewKind::Coronal, false, false, 12},
        {R"([{"name":  "3d", "visible":  false}])", ViewMode::Touch, ViewKind::None, TouchLayout::None, ViewKind::None,
         false, false, 0},
        {R"([{"name":  "prosection"}])", ViewMode::Touch, ViewKind::None, TouchLayout::CrossSection, ViewKind::None, true,
         false, 8},
        // The last cross-section entry decides; unknown names are skipped.
        {R"([{"name": "prosection"}, {"name": "mpr", "visible": null}, {"name": "x"}, {"name": "auxMPR"},
             {"name": "lesson", "visible": true}])",
         ViewMode::Touch, ViewKind::None, TouchLayout::CrossSectionLesson, ViewKind::None, false, true, 11},
        {R"(3)", ViewMode::None, ViewKind::None, TouchLayout::None, ViewKind::None, false, false, 0},
    };
    for (const sReadCase& row : cases) {
        SCOPED_TRACE(row.json);
        const cViewState state(parse(row.json));
        EXPECT_EQ(state.getMode(), row.mode);
        EXPECT_EQ(state.getMainView(), row.mainView);
        EXPECT_EQ(state.getLayout(), row.layout);
        EXPECT_EQ(state.getExpandedView(), row.expanded);
        EXPECT_EQ(state.isProsectionShown(), row.prosection);
        EXPECT_EQ(state.isAuxMPRShown(), row.aux);
        EXPECT_EQ(state.visibleAreas(), row.areas);
    }
}

TEST(cViewStateTest, ReadingKeepsWhatTheTextDoesNotName) {
    cViewState state(ViewMode::Touch);
    state.setMainView(ViewKind::Dissection);
    state.setLayout(TouchLayout::All);
    state.readJson(parse(R"("touch:3d")"));
    EXPECT_EQ(state.getMainView(), ViewKind::Dissection);
    EXPECT_EQ(state.getLayout(), TouchLayout::ThreeD);
    state.readJson(parse(R"({"mode": "classic"})"));
    EXPECT_EQ(state.getMode(), ViewMode::Touch);
}

struct sWriteCase {
    ViewMode mode;
    ViewKind mainView;
    TouchLayout layout;
    ViewKind expanded;
    bool prosection;
    bool aux;
    const char* written;
    // What reading the written form gives, when it differs.
    TouchLayout readLayout;
    bool readProsection;
};

TEST(cViewStateTest, WritesEachFormAndReadsItBack) {
    const sWriteCase cases[] = {
        {ViewMode::Touch, ViewKind::None, TouchLayout::All, ViewKind::Transverse, false, false,
         R"([{"name": "3d", "visible": true}, {"expanded": "transverse", "name": "mpr", "visible": true}, )"
         R"({"name": "lesson", "visible": true}])",
         TouchLayout::All, false},
        {ViewMode::Touch, ViewKind::None, TouchLayout::ThreeD, ViewKind::None, true, false,
         R"([{"name": "3d", "visible": true}, {"name": "prosection", "visible": true}])", TouchLayout::CrossSection3D, true},
        {ViewMode::Touch, ViewKind::None, TouchLayout::Lesson, ViewKind::None, false, true,
         R"([{"name": "lesson", "visible": true}, {"name": "auxMPR", "visible": true}])", TouchLayout::Lesson, false},
        {ViewMode::Classic, ViewKind::None, TouchLayout::None, ViewKind::None, false, false, R"("classic")",
         TouchLayout::None, false},
        {ViewMode::CrossSection, ViewKind::Sagittal, TouchLayout::All, ViewKind::None, false, false,
         R"("crossSection:sagittal")", TouchLayout::None, false},
        // The prosection flag is not written outside the touch mode.
        {ViewMode::ThreeD, ViewKind::Dissection, TouchLayout::None, ViewKind::None, true, false, R"("3d:dissection")",
         TouchLayout::None, false},
        // A layout outside the touch mode reads back as a view name.
        {ViewMode::Atlas, ViewKind::None, TouchLayout::CrossSection3D, ViewKind::Coronal, false, false,
         R"("atlas:mpr_3d:coronal")", TouchLayout::None, false},
        {ViewMode::None, ViewKind::None, TouchLayout::None, ViewKind::None, false, false, R"("")", TouchLayout::None,
         false},
    };
    for (const sWriteCase& row : cases) {
        SCOPED_TRACE(row.written);
        cViewState state(row.mode);
        state.setMainView(row.mainView);
        state.setLayout(row.layout);
        state.setExpandedView(row.expanded);
        state.setProsectionShown(row.prosection);
        state.setAuxMPRShown(row.aux);
        EXPECT_EQ(state.toJson().dump(), row.written);

        const cViewState read(state.toJson());
        EXPECT_EQ(read.getMode(), row.mode);
        EXPECT_EQ(read.getLayout(), row.readLayout);
        EXPECT_EQ(read.isProsectionShown(), row.readProsection);
        EXPECT_EQ(read.isAuxMPRShown(), row.aux);
        if (row.mode != ViewMode::Touch && row.mainView != ViewKind::None) EXPECT_EQ(read.getMainView(), row.mainView);
    }
}

TEST(cViewStateTest, NameTablesGiveEmptyTextAndNoneOutside) {
    EXPECT_EQ(viewModeName(ViewMode(7)), zemCore::cString());
    EXPECT_EQ(viewModeName(ViewMode::CrossSection), zemCore::cString("crossSection"));
    EXPECT_EQ(touchLayoutName(TouchLayout::ThreeDLesson), zemCore::cString("3d_lesson"));
    EXPECT_EQ(touchLayoutFromName(zemCore::cString("MPR")), TouchLayout::None);
    EXPECT_EQ(viewKindName(ViewKind::AuxSagittal), zemCore::cString("aux-sagittal"));
    EXPECT_EQ(viewKindName(ViewKind(9)), zemCore::cString());
    EXPECT_EQ(viewKindFromName(zemCore::cString("aux-coronal")), ViewKind::AuxCoronal);
}

}  // namespace
