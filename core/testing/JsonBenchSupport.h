#pragma once

#include <cstddef>
#include <cstdio>
#include <random>
#include <string>

namespace zemBench {

// A JSON text shaped like the datasets' description files: an object with
// an array of structures, each with an id, a name (some beyond ASCII), a
// position and colour as doubles, flags and tags. About 190 bytes a
// structure; the same text for a count on every run (fixed seed).
inline std::string makeStructuresJson(std::size_t count) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string text = "{\"version\": \"6.2\", \"structures\": [";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += "{\"id\": " + std::to_string(i) + ", \"name\": \"";
        text += i % 7 == 0 ? "M\xC3\xBAsculo n\xC3\xBAmero " : "structure ";
        text += std::to_string(i * 31 % 9973) + "\", \"position\": [";
        char number[32];
        for (int k = 0; k < 3; ++k) {
            std::snprintf(number, sizeof number, "%.17g", coordinate(random));
            text += (k > 0 ? ", " : "") + std::string(number);
        }
        text += "], \"color\": [";
        for (int k = 0; k < 3; ++k) {
            std::snprintf(number, sizeof number, "%.6g", unit(random));
            text += (k > 0 ? ", " : "") + std::string(number);
        }
        text += "], \"visible\": ";
        text += i % 3 == 0 ? "false" : "true";
        text += ", \"tags\": [\"bone\", \"left\\tside\"]}";
    }
    text += "]}";
    return text;
}

}  // namespace zemBench
