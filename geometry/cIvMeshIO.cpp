#include "geometry/cIvMeshIO.h"

#include "geometry/detail/MeshReading.h"
#include "geometry/detail/cIvTokenizer.h"

#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cURI.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ulkGeometry {

using zemCore::cString;
using zemMath::Color3;
using zemMath::Vector2;
using zemMath::Vector3;

namespace {

constexpr int DeepestNesting = 256;

using cTokenizer = detail::cIvTokenizer;
using sToken = detail::sIvToken;

enum class Binding { Default, Overall, PerPart, PerPartIndexed, PerFace, PerFaceIndexed, PerVertex, PerVertexIndexed };

// What the nodes before a shape have set; a Separator restores it.
struct sState {
    std::shared_ptr<const std::vector<Vector3<float>>> coordinates;
    std::shared_ptr<const std::vector<Vector3<float>>> normals;
    std::shared_ptr<const std::vector<Vector2<float>>> textureCoordinates;
    std::shared_ptr<const std::vector<Color3<float>>> colours;
    Binding normalBinding = Binding::Default;
    Binding materialBinding = Binding::Overall;
    std::string textureFile;
};

struct sIndexField {
    std::vector<std::int32_t> values;
    std::uint64_t line = 0;
};

class cIvReader {
public:
    cIvReader(const cString& name, std::string_view text, zemIO::cInputStreamProducer* producer)
        : mName(name), mText(text), mProducer(producer), mReplayBudget(4 * text.size() + (1u << 20)) {}

    void readScene(cTriangleMesh& mesh) {
        const std::size_t firstLineEnd = std::min(mText.find('\n'), mText.size());
        const std::string_view header = mText.substr(0, firstLineEnd);
        const bool inventor = header.rfind("#Inventor V2.", 0) == 0 || header.rfind("#VRML V1.0", 0) == 0;
        if (!inventor) detail::failAtLine(mName, 1, "not an Inventor text scene");
        if (header.find("ascii") == std::string_view::npos)
            detail::failAtLine(mName, 1, "only text (ascii) scenes are read");
        cTokenizer tokens(mName, mText, {firstLineEnd, 1});
        sState state;
        while (tokens.peek().kind != sToken::End) node(tokens, state, 0);
        detail::replaceGeometry(mesh, mResult);
        mesh.setTextureImage(mTexture);
        mesh.setNormalMapImage(nullptr);
    }

private:
    [[noreturn]] void fail(std::uint64_t line, const std::string& what) const {
        detail::failAtLine(mName, line, what);
    }

    sToken expect(cTokenizer& tokens, sToken::Kind kind, const char* what) {
        const sToken token = tokens.next();
        if (token.kind != kind)
            fail(token.line, token.kind == sToken::End ? std::string("the scene ends early")
                                                       : "expected " + std::string(what) + " before '" +
                                                             std::string(token.text) + "'");
        return token;
    }

    void node(cTokenizer& tokens, sState& state, int depth) {
        if (depth > DeepestNesting) fail(tokens.peek().line, "nodes nested too deeply");
        sToken type = expect(tokens, sToken::Word, "a node");
        if (type.text == "USE") {
            const std::size_t at = tokens.position().offset;
            const sToken name = expect(tokens, sToken::Word, "a name");
            cTokenizer again(mName, mText, definitionBefore(name, at), &mReplayBudget);
            node(again, state, depth + 1);
            return;
        }
        std::string defined;
        cTokenizer::sPosition start = tokens.position();
        if (type.text == "DEF") {
            defined = std::string(expect(tokens, sToken::Word, "a name").text);
            start = tokens.position();
            type = expect(tokens, sToken::Word, "a node");
        }
        expect(tokens, sToken::Open, "'{'");
        const std::string_view t = type.text;
        if (t == "Separator") {
            sState inner = state;
            children(tokens, inner, depth);
        } else if (t == "Group" || t == "TransformSeparator") {
            children(tokens, state, depth);
        } else if (t == "Coordinate3" || t == "Normal" || t == "TextureCoordinate2" || t == "Material" ||
                   t == "NormalBinding" || t == "MaterialBinding" || t == "Texture2" || t == "VertexProperty") {
            property(tokens, state, t);
        } else if (t == "IndexedFaceSet") {
            faceSet(tokens, state, depth);
        } else if (t == "Transform" || t == "Translation" || t == "Rotation" || t == "RotationXYZ" || t == "Scale" ||
                   t == "MatrixTransform" || t == "ResetTransform") {
            fail(type.line, std::string(t) + " nodes are not supported: the mesh would be misplaced");
        } else {
            skipBody(tokens, type.line);
        }
        // Read once more through USE, the node is defined already.
        if (!defined.empty() && !tokens.isReplay()) mDefined[defined].push_back({tokens.position().offset, start});
    }

    // A name means the node last defined with it that ended before the
    // USE, wherever the USE is read from: so a node read again through USE
    // sees the definitions it saw the first time, and none can use itself.
    // The definitions of a name are kept in the order they end, so the
    // last one before the USE is found by halving, however many there are.
    cTokenizer::sPosition definitionBefore(const sToken& name, std::size_t useOffset) const {
        const auto defined = mDefined.find(std::string(name.text));
        if (defined != mDefined.end()) {
            const auto after = std::upper_bound(defined->second.begin(), defined->second.end(), useOffset,
                                                [](std::size_t offset, const sDefinition& d) { return offset < d.end; });
            if (after != defined->second.begin()) return std::prev(after)->start;
        }
        fail(name.line, "USE of '" + std::string(name.text) + "', never defined before");
    }

    // The rest of a group: its fields (single words or lists) and children.
    void children(cTokenizer& tokens, sState& state, int depth) {
        for (;;) {
            const sToken token = tokens.peek();
            if (token.kind == sToken::Close) {
                tokens.next();
                return;
            }
            if (token.kind != sToken::Word) expect(tokens, sToken::Word, "a node or field");
            const cTokenizer::sPosition saved = tokens.position();
            tokens.next();
            const sToken after = tokens.peek();
            const bool isNode = token.text == "DEF" || token.text == "USE" || after.kind == sToken::Open;
            if (isNode) {
                tokens.seek(saved);
                node(tokens, state, depth + 1);
            } else {
                skipValue(tokens);
            }
        }
    }

    void skipValue(cTokenizer& tokens) {
        const sToken token = tokens.next();
        if (token.kind == sToken::OpenList) {
            for (sToken t = tokens.next(); t.kind != sToken::CloseList; t = tokens.next())
                if (t.kind == sToken::End || t.kind == sToken::Open || t.kind == sToken::Close)
                    fail(t.line, "a list does not end");
        } else if (token.kind != sToken::Word && token.kind != sToken::String) {
            fail(token.line, "expected a value");
        }
    }

    void skipBody(cTokenizer& tokens, std::uint64_t line) {
        int open = 1;
        while (open > 0) {
            const sToken t = tokens.next();
            if (t.kind == sToken::End) fail(line, "a node does not end");
            if (t.kind == sToken::Open) ++open;
            if (t.kind == sToken::Close) --open;
        }
    }

    float number(cTokenizer& tokens) {
        if (float value = 0; tokens.readPlainNumber(value)) return value;
        const sToken token = expect(tokens, sToken::Word, "a number");
        float value = 0;
        if (!detail::parseNumber(token.text, value)) fail(token.line, "'" + std::string(token.text) + "' is not a number");
        return value;
    }

    // A multiple-value field: one value, or a bracketed list of them, each of
    // `arity` numbers.
    template <typename Make>
    void values(cTokenizer& tokens, Make&& make) {
        // Brackets are tokens of their own, so the byte tells a list and its
        // end without cutting out a token per value.
        if (tokens.nextByte() != '[') {
            make(tokens);
            return;
        }
        tokens.next();
        for (int c = tokens.nextByte(); c != ']'; c = tokens.nextByte()) {
            if (c < 0) fail(tokens.position().line, "the scene ends early");
            make(tokens);
        }
        tokens.next();
    }

    std::int32_t index(cTokenizer& tokens) {
        std::int32_t value = 0;
        if (tokens.readPlainNumber(value)) return value;
        const sToken token = expect(tokens, sToken::Word, "an index");
        if (!detail::parseNumber(token.text, value)) fail(token.line, "'" + std::string(token.text) + "' is not an index");
        return value;
    }

    // A multiple-value field of numbers, `arity` to a value, into one flat
    // list: the plain numbers of a bracketed list in sweeps, the others one
    // by one through `one`.
    template <typename T, typename One>
    void numbers(cTokenizer& tokens, std::size_t arity, const char* what, std::vector<T>& flat, One&& one) {
        if (tokens.nextByte() != '[') {
            for (std::size_t i = 0; i < arity; ++i) flat.push_back(one(tokens));
            return;
        }
        tokens.next();
        // Each number takes a byte and a separator at least: room for all
        // up front spares the copies (and fresh pages) of a growing list;
        // what is not used is never touched. Past 16 million numbers, as for
        // a list that never ends, the list grows as it is read.
        constexpr std::size_t MostReserved = std::size_t(1) << 24;
        flat.reserve(flat.size() + std::min(tokens.bytesBefore(']') / 2 + 1, MostReserved));
        for (;;) {
            tokens.readPlainNumbers(flat);
            const int c = tokens.nextByte();
            if (c == ']') break;
            if (c < 0) fail(tokens.position().line, "the scene ends early");
            flat.push_back(one(tokens));
        }
        const sToken close = tokens.next();
        if (flat.size() % arity != 0) fail(close.line, std::string("expected ") + what + " before ']'");
    }

    // A list of vectors of three numbers.
    std::shared_ptr<std::vector<Vector3<float>>> vectors(cTokenizer& tokens) {
        std::vector<float> flat;
        numbers(tokens, 3, "a number", flat, [this](cTokenizer& t) { return number(t); });
        auto result = std::make_shared<std::vector<Vector3<float>>>();
        result->reserve(flat.size() / 3);
        for (std::size_t i = 0; i < flat.size(); i += 3) result->push_back({flat[i], flat[i + 1], flat[i + 2]});
        return result;
    }

    sIndexField indices(cTokenizer& tokens) {
        sIndexField field;
        field.line = tokens.peek().line;
        numbers(tokens, 1, "an index", field.values, [this](cTokenizer& t) { return index(t); });
        return field;
    }

    Binding binding(cTokenizer& tokens) {
        const sToken token = expect(tokens, sToken::Word, "a binding");
        static const struct {
            const char* name;
            Binding binding;
        } names[] = {{"DEFAULT", Binding::Default},         {"OVERALL", Binding::Overall},
                     {"PER_PART", Binding::PerPart},         {"PER_PART_INDEXED", Binding::PerPartIndexed},
                     {"PER_FACE", Binding::PerFace},         {"PER_FACE_INDEXED", Binding::PerFaceIndexed},
                     {"PER_VERTEX", Binding::PerVertex},     {"PER_VERTEX_INDEXED", Binding::PerVertexIndexed}};
        for (const auto& n : names)
            if (token.text == n.name) return n.binding;
        fail(token.line, "unknown binding '" + std::string(token.text) + "'");
    }

    // A packed colour: 0xRRGGBBAA (or the same number in decimal).
    Color3<float> packedColour(cTokenizer& tokens) {
        const sToken token = expect(tokens, sToken::Word, "a colour");
        std::string_view text = token.text;
        int base = 10;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            text.remove_prefix(2);
            base = 16;
        }
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
        if (error != std::errc() || end != text.data() + text.size())
            fail(token.line, "'" + std::string(token.text) + "' is not a colour");
        return {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f};
    }

    // The fields of the nodes that set state.
    void property(cTokenizer& tokens, sState& state, std::string_view type) {
        for (sToken field = tokens.next(); field.kind != sToken::Close; field = tokens.next()) {
            if (field.kind != sToken::Word) fail(field.line, "expected a field of " + std::string(type));
            const std::string_view f = field.text;
            const bool packed = type == "VertexProperty";
            if ((type == "Coordinate3" && f == "point") || (packed && f == "vertex")) {
                auto points = vectors(tokens);
                if (!packed || !points->empty()) state.coordinates = std::move(points);
            } else if ((type == "Normal" && f == "vector") || (packed && f == "normal")) {
                auto normals = vectors(tokens);
                if (!packed || !normals->empty()) state.normals = std::move(normals);
            } else if ((type == "TextureCoordinate2" && f == "point") || (packed && f == "texCoord")) {
                auto points = std::make_shared<std::vector<Vector2<float>>>();
                values(tokens, [&](cTokenizer& t) {
                    const float u = number(t), v = number(t);
                    points->push_back({u, v});
                });
                if (!packed || !points->empty()) state.textureCoordinates = points;
            } else if (type == "Material" && (f == "diffuseColor" || f == "ambientColor" || f == "specularColor" ||
                                              f == "emissiveColor")) {
                auto colours = std::make_shared<std::vector<Color3<float>>>();
                values(tokens, [&](cTokenizer& t) {
                    const float r = number(t), g = number(t), b = number(t);
                    colours->push_back({r, g, b});
                });
                if (f == "diffuseColor") state.colours = colours;
            } else if (type == "Material" && (f == "shininess" || f == "transparency")) {
                values(tokens, [&](cTokenizer& t) { number(t); });
            } else if (packed && f == "orderedRGBA") {
                auto colours = std::make_shared<std::vector<Color3<float>>>();
                values(tokens, [&](cTokenizer& t) { colours->push_back(packedColour(t)); });
                if (!colours->empty()) state.colours = colours;
            } else if ((type == "NormalBinding" || type == "MaterialBinding") && f == "value") {
                (type == "NormalBinding" ? state.normalBinding : state.materialBinding) = binding(tokens);
            } else if (packed && (f == "normalBinding" || f == "materialBinding")) {
                (f == "normalBinding" ? state.normalBinding : state.materialBinding) = binding(tokens);
            } else if (type == "Texture2" && f == "filename") {
                state.textureFile = std::string(expect(tokens, sToken::String, "a file name").text);
            } else if (type == "Texture2" && (f == "wrapS" || f == "wrapT" || f == "model")) {
                expect(tokens, sToken::Word, "a value");
            } else if (type == "Texture2" && f == "blendColor") {
                for (int i = 0; i < 3; ++i) number(tokens);
            } else if (type == "Texture2" && f == "image") {
                // Width, height and components, then one number per pixel.
                const float w = number(tokens), h = number(tokens);
                number(tokens);
                const double pixels = double(w) * double(h);
                if (!(pixels >= 0) || pixels > double(mText.size())) fail(field.line, "an image larger than the file");
                for (double i = 0; i < pixels; ++i) expect(tokens, sToken::Word, "a pixel");
            } else {
                fail(field.line, "unknown field '" + std::string(f) + "' of " + std::string(type));
            }
        }
    }

    void faceSet(cTokenizer& tokens, const sState& state, int depth) {
        sIndexField coordIndex, normalIndex, textureIndex, materialIndex;
        // The shape's own vertex property, in place of what the scene set.
        sState own = state;
        const std::uint64_t line = tokens.peek().line;
        for (sToken field = tokens.next(); field.kind != sToken::Close; field = tokens.next()) {
            if (field.kind != sToken::Word) fail(field.line, "expected a field of IndexedFaceSet");
            if (field.text == "coordIndex") coordIndex = indices(tokens);
            else if (field.text == "normalIndex") normalIndex = indices(tokens);
            else if (field.text == "textureCoordIndex") textureIndex = indices(tokens);
            else if (field.text == "materialIndex") materialIndex = indices(tokens);
            else if (field.text == "vertexProperty") {
                if (tokens.peek().kind == sToken::Word && tokens.peek().text == "NULL") tokens.next();
                else node(tokens, own, depth + 1);
            } else {
                fail(field.line, "unknown field '" + std::string(field.text) + "' of IndexedFaceSet");
            }
        }
        addFaces(own, coordIndex, normalIndex, textureIndex, materialIndex, line);
    }

    // Where an attribute of the shapes read so far starts in the mesh's
    // arrays, so that shapes sharing a node share its values. The values
    // are kept with their offset: freed at the end of their Separator, their
    // place could hold the next node's values, which would then be taken for
    // them.
    template <typename T, typename Target>
    std::uint32_t offsetOf(const std::shared_ptr<const std::vector<T>>& values, Target& target,
                           std::map<std::shared_ptr<const void>, std::uint32_t>& offsets) {
        const auto known = offsets.find(values);
        if (known != offsets.end()) return known->second;
        const auto offset = static_cast<std::uint32_t>(target.count());
        reserveFor(target, values->size());
        // In one copy: appending value by value cost a call each.
        target.resize(offset + std::uint64_t(values->size()), false);
        std::copy(values->begin(), values->end(), target.data() + offset);
        offsets.emplace(values, offset);
        return offset;
    }

    // Gives the triangles before the first that has an attribute an index
    // triangle of their own for it, so that the index triangles stay one per
    // triangle.
    template <typename MakeOwn>
    void backfill(cTriangleMesh::Triangles& indices, MakeOwn&& own) {
        for (std::uint64_t i = indices.count(); i < mResult.triangles().count(); ++i) indices.append(own(i));
    }

    cTriangleSimplex ownNormal(std::uint64_t triangle) {
        const std::uint32_t index = static_cast<std::uint32_t>(mResult.normals().count());
        mResult.normals().append(mResult.triangleNormal(static_cast<std::uint32_t>(triangle), true));
        return {index, index, index};
    }

    void addFaces(const sState& state, const sIndexField& coordIndex, const sIndexField& normalIndex,
                  const sIndexField& textureIndex, const sIndexField& materialIndex, std::uint64_t line) {
        if (coordIndex.values.empty()) return;
        if (!state.coordinates || state.coordinates->empty()) fail(line, "faces without coordinates");
        const auto& coordinates = *state.coordinates;

        // The polygons as positions into coordIndex.
        struct sPolygon {
            std::size_t first, count;
        };
        std::vector<sPolygon> polygons;
        std::uint64_t newTriangles = 0;
        std::int32_t largest = 0;
        std::size_t start = 0;
        for (std::size_t k = 0; k <= coordIndex.values.size(); ++k) {
            if (k < coordIndex.values.size() && coordIndex.values[k] != -1) {
                const std::int32_t v = coordIndex.values[k];
                largest = std::max(largest, v);
                if (v < 0 || static_cast<std::size_t>(v) >= coordinates.size())
                    fail(coordIndex.line, "coordIndex " + std::to_string(v) + " is outside the " +
                                              std::to_string(coordinates.size()) + " coordinates");
                continue;
            }
            polygons.push_back({start, k - start});
            if (k - start >= 3) newTriangles += k - start - 2;
            start = k + 1;
        }
        // Values without a triangle using them would leave attribute arrays
        // that no index triangles cover, longer or shorter than the vertices.
        if (newTriangles == 0) return;

        const bool withNormals = state.normals && !state.normals->empty();
        const bool withTexture = state.textureCoordinates && !state.textureCoordinates->empty();
        const bool withColours = state.colours && !state.colours->empty() &&
                                 state.materialBinding != Binding::Overall && state.materialBinding != Binding::Default;
        const std::uint32_t positionBase = offsetOf(state.coordinates, mResult.vertices(), mPositionOffsets);
        const std::uint32_t normalBase = withNormals ? offsetOf(state.normals, mResult.normals(), mNormalOffsets) : 0;
        const std::uint32_t textureBase =
            withTexture ? offsetOf(state.textureCoordinates, mResult.textureCoordinates(), mTextureOffsets) : 0;
        const std::uint32_t colourBase = withColours ? offsetOf(state.colours, mResult.colors(), mColourOffsets) : 0;
        if (withNormals) backfill(mResult.normalIndices(), [&](std::uint64_t i) { return ownNormal(i); });
        if (withTexture) backfill(mResult.textureCoordinateIndices(), [&](std::uint64_t) { return defaultTexture(); });
        if (withColours) backfill(mResult.colorIndices(), [&](std::uint64_t) { return defaultColour(); });

        const sCornerSource normalSource{state.normalBinding, &normalIndex, withNormals ? state.normals->size() : 0,
                                         "normal"};
        const sCornerSource textureSource{Binding::PerVertexIndexed, &textureIndex,
                                          withTexture ? state.textureCoordinates->size() : 0, "texture coordinate"};
        const sCornerSource colourSource{state.materialBinding, &materialIndex, withColours ? state.colours->size() : 0,
                                         "material"};
        reserveFor(mResult.triangles(), newTriangles);
        if (withNormals || mResult.normalIndices().count()) reserveFor(mResult.normalIndices(), newTriangles);
        if (withTexture || mResult.textureCoordinateIndices().count())
            reserveFor(mResult.textureCoordinateIndices(), newTriangles);
        if (withColours || mResult.colorIndices().count()) reserveFor(mResult.colorIndices(), newTriangles);

        if (!state.textureFile.empty() && !mTextureTried) {
            mTextureTried = true;
            mTexture = detail::loadReferencedImage(mProducer, detail::referencedURI(mName, state.textureFile));
        }

        // The common shape, positions with or without normals that their
        // indices number too, takes its triangles straight from coordIndex.
        const bool normalsLikePositions =
            withNormals && normalIndex.values.empty() &&
            (state.normalBinding == Binding::Default || state.normalBinding == Binding::PerVertexIndexed) &&
            static_cast<std::size_t>(largest) < state.normals->size();
        if (!withTexture && !withColours && mResult.textureCoordinateIndices().count() == 0 &&
            mResult.colorIndices().count() == 0 &&
            (normalsLikePositions || (!withNormals && mResult.normalIndices().count() == 0))) {
            // Written in place: the arrays have room for them already.
            cTriangleMesh::Triangles& triangles = mResult.triangles();
            cTriangleMesh::Triangles& normalTriangles = mResult.normalIndices();
            const std::uint64_t first = triangles.count();
            triangles.resize(first + newTriangles, false);
            if (withNormals) normalTriangles.resize(first + newTriangles, false);
            cTriangleSimplex* out = triangles.data() + first;
            cTriangleSimplex* normalOut = withNormals ? normalTriangles.data() + first : nullptr;
            for (const sPolygon& p : polygons) {
                const std::int32_t* const v = coordIndex.values.data() + p.first;
                for (std::size_t k = 1; k + 1 < p.count; ++k) {
                    const auto a = static_cast<std::uint32_t>(v[0]), b = static_cast<std::uint32_t>(v[k]),
                               c = static_cast<std::uint32_t>(v[k + 1]);
                    *out++ = {positionBase + a, positionBase + b, positionBase + c};
                    if (normalOut) *normalOut++ = {normalBase + a, normalBase + b, normalBase + c};
                }
            }
            return;
        }

        // Kept across faces: one allocation per face and attribute would
        // make the workers that read models side by side wait on the heap.
        std::vector<std::uint32_t> positions, normals, textures, colours;
        std::size_t corner = 0;
        for (std::size_t face = 0; face < polygons.size(); ++face) {
            const sPolygon& p = polygons[face];
            positions.resize(p.count);
            if (withNormals) normals.resize(p.count);
            if (withTexture) textures.resize(p.count);
            if (withColours) colours.resize(p.count);
            // Every corner's attributes are checked, also those of faces of
            // fewer than three corners, which make no triangle.
            for (std::size_t k = 0; k < p.count; ++k, ++corner) {
                const std::size_t at = p.first + k;
                positions[k] = positionBase + static_cast<std::uint32_t>(coordIndex.values[at]);
                if (withNormals) normals[k] = normalBase + cornerValue(normalSource, coordIndex, face, at, corner, line);
                if (withTexture)
                    textures[k] = textureBase + cornerValue(textureSource, coordIndex, face, at, corner, line);
                if (withColours) colours[k] = colourBase + cornerValue(colourSource, coordIndex, face, at, corner, line);
            }
            for (std::size_t k = 1; k + 1 < p.count; ++k) {
                const auto fan = [&](const std::vector<std::uint32_t>& v) { return cTriangleSimplex(v[0], v[k], v[k + 1]); };
                mResult.triangles().append(fan(positions));
                if (withNormals) mResult.normalIndices().append(fan(normals));
                else if (mResult.normalIndices().count()) mResult.normalIndices().append(ownNormal(mResult.triangles().count() - 1));
                if (withTexture) mResult.textureCoordinateIndices().append(fan(textures));
                else if (mResult.textureCoordinateIndices().count()) mResult.textureCoordinateIndices().append(defaultTexture());
                if (withColours) mResult.colorIndices().append(fan(colours));
                else if (mResult.colorIndices().count()) mResult.colorIndices().append(defaultColour());
            }
        }
    }

    // Where the corners of a face set find one attribute's values.
    struct sCornerSource {
        Binding binding;
        const sIndexField* own;
        std::size_t count;
        const char* what;
    };

    // The index of a corner's attribute by binding: per vertex (in the
    // order met, or through its own index list aligned with coordIndex, or
    // through coordIndex), per face (in order or through a list), or the
    // first for all.
    std::uint32_t cornerValue(const sCornerSource& source, const sIndexField& coordIndex, std::size_t face,
                              std::size_t position, std::size_t corner, std::uint64_t line) const {
        const std::vector<std::int32_t>& own = source.own->values;
        std::int64_t index = 0;
        switch (source.binding) {
            case Binding::Overall: index = 0; break;
            case Binding::PerPart:
            case Binding::PerFace: index = static_cast<std::int64_t>(face); break;
            case Binding::PerPartIndexed:
            case Binding::PerFaceIndexed:
                if (face >= own.size()) shortIndexList(source, line);
                index = own[face];
                break;
            case Binding::PerVertex: index = static_cast<std::int64_t>(corner); break;
            case Binding::Default:
            case Binding::PerVertexIndexed:
                if (own.empty()) {
                    index = coordIndex.values[position];
                } else {
                    if (position >= own.size()) shortIndexList(source, line);
                    index = own[position];
                }
                break;
        }
        if (index < 0 || static_cast<std::uint64_t>(index) >= source.count) cornerOutside(source, index, line);
        return static_cast<std::uint32_t>(index);
    }

    [[noreturn]] void shortIndexList(const sCornerSource& source, std::uint64_t line) const {
        fail(source.own->line ? source.own->line : line, std::string(source.what) + " index list is too short");
    }

    [[noreturn]] void cornerOutside(const sCornerSource& source, std::int64_t index, std::uint64_t line) const {
        fail(source.own->line ? source.own->line : line, std::string(source.what) + " " + std::to_string(index) +
                                                             " is outside the " + std::to_string(source.count) +
                                                             " given");
    }

    // Room for the values a shape adds, grown by at least half so that many
    // small shapes do not copy the arrays each time.
    template <typename Array>
    static void reserveFor(Array& values, std::uint64_t added) {
        const std::uint64_t needed = values.count() + added;
        if (needed > values.capacity()) values.reserve(std::max(needed, values.capacity() * 3 / 2));
    }

    cTriangleSimplex defaultTexture() {
        if (mDefaultTexture == detail::None) {
            mDefaultTexture = static_cast<std::uint32_t>(mResult.textureCoordinates().count());
            mResult.textureCoordinates().append({0, 0});
        }
        return {mDefaultTexture, mDefaultTexture, mDefaultTexture};
    }

    cTriangleSimplex defaultColour() {
        if (mDefaultColour == detail::None) {
            mDefaultColour = static_cast<std::uint32_t>(mResult.colors().count());
            mResult.colors().append({1, 1, 1});
        }
        return {mDefaultColour, mDefaultColour, mDefaultColour};
    }

    cString mName;
    std::string_view mText;
    zemIO::cInputStreamProducer* mProducer;
    struct sDefinition {
        std::size_t end;  // the offset after the node
        cTokenizer::sPosition start;
    };
    // Per name in the order of the file.
    std::map<std::string, std::vector<sDefinition>> mDefined;
    std::uint64_t mReplayBudget;
    cTriangleMesh mResult;
    std::map<std::shared_ptr<const void>, std::uint32_t> mPositionOffsets, mNormalOffsets, mTextureOffsets,
        mColourOffsets;
    std::uint32_t mDefaultTexture = detail::None, mDefaultColour = detail::None;
    bool mTextureTried = false;
    cTriangleMeshBase::Image mTexture;
};

}  // namespace

void cIvMeshIO::read(cTriangleMesh& mesh, zemIO::cInputStreamProducer& producer, const cString& name) {
    const std::unique_ptr<zemIO::cInputStream> stream = detail::openNamed(producer, name);
    read(mesh, name, *stream, &producer);
}

void cIvMeshIO::read(cTriangleMesh& mesh, const cString& name, zemIO::cInputStream& stream,
                     zemIO::cInputStreamProducer* producer) {
    const detail::cStreamBytes text = detail::readRest(stream);
    cIvReader(name, text.view(), producer).readScene(mesh);
}

}  // namespace ulkGeometry
