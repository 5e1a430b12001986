/*
 * Writes a whole term database as JSON text in memory, so that a benchmark can parse it without a
 * dataset on disk. The structures go straight to text, while the relationships are first gathered
 * as maps from parent to children, which one lambda turns into documents. The random generator
 * serves the group members alone; everything else follows from the count by arithmetic. The count
 * must be at least 200, for the group ids are counted down from the last related structure.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace zemBench {

// The texts of a generated term database, named as the start-up asks for
// them; the terms files under "<code>/MorphidexTerms.json". Structures 1 to
// count (ids below 15000 where related): a part-of tree in which structure i
// is a part of (i + 2) / 4, branches, regions, systems, tissues and groups over
// it, and terms for about half the structures in four languages. The same
// texts for a count on every run (fixed seed).
inline std::map<std::string, std::string> makeMorphidexDocuments(std::size_t count) {
    std::mt19937 random(20261218);
    std::map<std::string, std::string> documents;
    const char* sides[] = {"", "left", "right"};

    std::string structures = "[";
    for (std::size_t id = 1; id <= count; ++id) {
        if (id > 1) structures += ",\n";
        // 7919 and 100003 share no factor, so ids below 100003 get distinct numbers in a scattered
        // order: 1 gives 7919, and 13 gives 102947 % 100003 = 2944.
        structures += "{\"id\": " + std::to_string(id) + ", \"name\": \"Structure " + std::to_string(id * 7919 % 100003) +
                      " of the Region [T" + std::to_string(id % 12 + 1) + "]\"";
        if (id % 5 == 0) structures += ", \"shortName\": \"T" + std::to_string(id % 12 + 1) + "\"";
        const char* side = sides[id % 3];
        if (*side) structures += ", \"side\": \"" + std::string(side) + "\"";
        structures += "}";
    }
    documents["morphidex.json"] = structures + "]";

    // With a count of 15000 the cap leaves structure 15000 in the structures and terms but in no
    // relationship.
    const std::size_t related = count < 15000 ? count : 14999;
    auto relationshipDocument = [](const char* type, const char* key,
                                   const std::map<std::size_t, std::vector<std::size_t>>& parents) {
        std::string text = "{\"relationship\": \"" + std::string(type) + "\", \"relationships\": [";
        bool first = true;
        for (const auto& [parent, children] : parents) {
            text += first ? "\n" : ",\n";
            first = false;
            text += "{\"id\": " + std::to_string(parent) + ", \"" + key + "\": [";
            for (std::size_t i = 0; i < children.size(); ++i) text += (i ? ", " : "") + std::to_string(children[i]);
            text += "]}";
        }
        return text + "]}";
    };

    std::map<std::size_t, std::vector<std::size_t>> parts, branches, regions, systems, tissues, groups;
    // Integer division gives parent p the children 4p - 2 to 4p + 1: 1 gets 2 to 5, 2 gets 6 to 9.
    // A parent is below its children, so there is no cycle and 1 reaches every related structure.
    for (std::size_t id = 2; id <= related; ++id) parts[(id + 2) / 4].push_back(id);
    // The remainder plus 1 lies in 1 to id - 1, so the parent is again below the child: 5 goes
    // under 65 % 4 + 1 = 2.
    for (std::size_t id = 2; id <= related; id += 3) branches[(id * 13) % (id - 1) + 1].push_back(id);
    for (std::size_t id = 40; id <= related; id += 2) regions[1 + id % 20].push_back(id);
    for (std::size_t id = 50; id <= related; id += 3) systems[21 + id % 12].push_back(id);
    for (std::size_t id = 100; id <= related; id += 7) tissues[34 + id % 4].push_back(id);
    std::uniform_int_distribution<std::size_t> member(40, related);
    for (std::size_t group = 0; group < 200; ++group) {
        // Draws are independent, so a list may hold the same member twice.
        for (int i = 0; i < 20; ++i) groups[related - group].push_back(member(random));
    }
    for (auto& [parent, children] : branches) {
        std::erase(children, parent);
    }
    documents["part-of.json"] = relationshipDocument("part-of", "parts", parts);
    documents["branch.json"] = relationshipDocument("branch", "branches", branches);
    documents["regional.json"] = relationshipDocument("regional", "regions", regions);
    documents["systemic.json"] = relationshipDocument("systemic", "systems", systems);
    documents["tissue.json"] = relationshipDocument("tissue", "tissues", tissues);
    documents["group.json"] = relationshipDocument("group", "members", groups);

    const char* languages[] = {"ja", "pt-BR", "zh-Hans", "es-MX"};
    const char* words[] = {"\xE7\xAD\x8B", "M\xC3\xBAsculo", "\xE8\x82\x8C", "M\xC3\xBAsculo"};
    for (int l = 0; l < 4; ++l) {
        std::string terms = "{\"language\": \"" + std::string(languages[l]) + "\", \"terms\": [";
        // Starting at 1 + l in steps of 2 gives ja and zh-Hans odd ids, pt-BR and es-MX even ones.
        for (std::size_t id = 1 + static_cast<std::size_t>(l); id <= count; id += 2) {
            if (id > 1 + static_cast<std::size_t>(l)) terms += ",\n";
            terms += "{\"id\": " + std::to_string(id) + ", \"name\": \"" + words[l] + " " + std::to_string(id) + "\"";
            if (id % 5 == 0) terms += ", \"shortName\": \"T" + std::to_string(id % 12 + 1) + "\"";
            terms += "}";
        }
        documents[std::string(languages[l]) + "/MorphidexTerms.json"] = terms + "]}";
    }
    return documents;
}

}  // namespace zemBench
