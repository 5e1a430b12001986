#include "net/cMediaType.h"

#include "host/testing/cGermanLocaleTest.h"

#include <gtest/gtest.h>

#include <string>

using zemCore::cString;
using zemCore::cVersion;
using zemNetworking::cMediaType;
using zemNetworking::MediaTypeKind;

namespace {

struct sMediaTypeCase {
    cMediaType type;
    std::string text;
};

const sMediaTypeCase mediaTypeCases[] = {
    {cMediaType(MediaTypeKind::Application, "json"), "application/json"},
    {cMediaType(), "application/octet-stream"},
    {cMediaType(MediaTypeKind::Application, "json", cVersion("2")), "application/json; version=2"},
    {cMediaType(MediaTypeKind::Application, "json", cVersion("1.2.3"), 0.5), "application/json; version=1.2.3; q=0.5"},
    // No components: no version parameter, but the quality still shows.
    {cMediaType(MediaTypeKind::Text, "plain", cVersion(), 0.8), "text/plain; q=0.8"},
    {cMediaType(MediaTypeKind::Any, "*", cVersion(), 0.1), "*/*; q=0.1"},
    {cMediaType(MediaTypeKind::Image, "png", cVersion(), 0.0), "image/png; q=0.0"},
    {cMediaType(MediaTypeKind::Multipart, "form-data"), "multipart/form-data"},
    {cMediaType(MediaTypeKind::Font, "woff2"), "font/woff2"},
    {cMediaType(MediaTypeKind::Model, "gltf+json", cVersion("0"), 1.0), "model/gltf+json; version=0"},
};

void expectTable() {
    for (const auto& row : mediaTypeCases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.type.toString().toStdString(), row.text);
    }
}

}  // namespace

TEST(cMediaTypeTest, TextGivesVersionWithComponentsAndQualityBelowOne) {
    expectTable();
}

class cMediaTypeGermanTest : public lumivor::testing::cGermanLocaleTest {};

TEST_F(cMediaTypeGermanTest, QualityKeepsDecimalPoint) {
    expectTable();
}
