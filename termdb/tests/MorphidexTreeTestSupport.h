#pragma once

#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "ui/overlay/table/IndexPath.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace zemTest {

inline zemUI::IndexPath treeRow(std::initializer_list<std::uint64_t> indices) {
    zemUI::IndexPath path;
    for (const std::uint64_t index : indices) path = zemUI::IndexPath(path, index);
    return path;
}

// A small body for the trees: Arm (2) holds Humerus (4) and Artery (7) as
// parts and Nerve (6) and Artery as branches; Leg (3) holds Femur (5) and
// Artery; Humerus holds Vein (8). Artery has a regional parent, Body (1).
// The systems (20 skeletal, 21 vascular) are the roots of the systemic type.
inline std::shared_ptr<zemMorphidex::cMorphidex> makeSmallBody() {
    auto database = zemMorphidex::cMorphidex::create(parseTestJson(R"([
        {"id": 1, "name": "Body"}, {"id": 2, "name": "Arm"}, {"id": 3, "name": "Leg"},
        {"id": 4, "name": "Humerus"}, {"id": 5, "name": "Femur"}, {"id": 6, "name": "Nerve"},
        {"id": 7, "name": "Artery"}, {"id": 8, "name": "Vein"},
        {"id": 20, "name": "Skeletal System"}, {"id": 21, "name": "Vascular System"}])"));
    database->loadRelationships(parseTestJson(R"({"relationship": "part-of", "relationships": [
        {"id": 2, "parts": [4, 7]}, {"id": 3, "parts": [5, 7]}, {"id": 4, "parts": [8]}]})"));
    database->loadRelationships(
        parseTestJson(R"({"relationship": "branch", "relationships": [{"id": 2, "branches": [6, 7]}]})"));
    database->loadRelationships(
        parseTestJson(R"({"relationship": "regional", "relationships": [{"id": 1, "regions": [7]}]})"));
    database->loadRelationships(parseTestJson(R"({"relationship": "systemic", "relationships": [
        {"id": 20, "systems": [4, 5]}, {"id": 21, "systems": [7, 8]}]})"));
    for (const auto type : {zemMorphidex::RelationshipType::PartOf, zemMorphidex::RelationshipType::Branch,
                            zemMorphidex::RelationshipType::Regional, zemMorphidex::RelationshipType::Systemic})
        database->buildRelationshipIndex(type);
    return database;
}

inline std::shared_ptr<zemMorphidex::cMorphidexView> makeTreeView(
    const std::shared_ptr<zemMorphidex::cMorphidex>& database, const std::string& document) {
    return zemMorphidex::cMorphidex::loadView(database, parseTestJson(document));
}

// By region: Arm along branches then parts, Leg along parts; branches
// refused where a regional parent lists them.
inline const char* const kSmallBodyRegions = R"({"name": "regions", "filterRelationship": "branch",
    "requireRelationship": "regional", "view": [
    {"structure": 2, "relationships": ["branch", "part-of"]}, {"structure": 3, "relationships": ["part-of"]}]})";
// By system: each system above Arm, Leg and Nerve along parts.
inline const char* const kSmallBodySystems = R"({"name": "systems", "rootRelationship": "systemic",
    "filterRelationship": "systemic", "view": [{"structure": 2, "relationships": ["part-of"]},
    {"structure": 3, "relationships": ["part-of"]}, {"structure": 6, "relationships": ["part-of"]}]})";

// Every structure of the database mapped to the object of its id plus 100,
// added unless asked not to be.
inline std::shared_ptr<zemMorphidex::cMorphidexStateModel> makeAddedStateModel(
    const std::shared_ptr<zemMorphidex::cMorphidex>& database, bool added = true) {
    auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    auto model = std::make_shared<zemMorphidex::cMorphidexStateModel>();
    model->setMorphidex(database);
    model->setObjectStateModel(objects);
    std::map<std::uint16_t, std::uint16_t> map;
    for (const auto& structure : database->getStructures())
        map[structure->getIdentifier()] = static_cast<std::uint16_t>(structure->getIdentifier() + 100);
    model->setStructureIdMap(map);
    objects->beginBatch();
    for (const auto& [structure, object] : map) objects->setAdded(object, added);
    objects->endBatch();
    return model;
}

}  // namespace zemTest
