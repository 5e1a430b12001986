#include "geometry/cObjMeshIO.h"

#include "geometry/detail/MeshReading.h"
#include "geometry/detail/cTextBlock.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cURI.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ulkGeometry {

using zemCore::cString;
using zemMath::Color3;
using zemMath::Vector2;
using zemMath::Vector3;

namespace {

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Walks the statements of a stream line by line, through one block that is
// reused, so that reading costs the memory of the longest line rather than
// of the text. A '#' starts a comment; a line whose last character before
// any comment and trailing blanks is a backslash continues on the next, the
// backslash counting as a blank, and the statement is counted at its first
// line. A UTF-8 byte-order mark is passed over. Checked text that is not
// 8-bit (a UTF-16 byte-order mark, or a NUL byte anywhere) throws
// cExceptionBase naming the stream and the line.
enum class TextCheck { Checked, Unchecked };

class cLines {
public:
    cLines(zemIO::cInputStream& stream, const cString& name, TextCheck textCheck)
        : mText(stream), mName(name), mTextCheck(textCheck) {}

    bool next(std::string_view& statement) {
        std::string_view line;
        if (!physicalLine(line)) return false;
        mStatementLine = mLine;
        if (!continues(line)) {
            statement = line;
            return true;
        }
        mJoined.assign(line);
        for (;;) {
            mJoined.back() = ' ';
            if (!physicalLine(line)) break;
            const bool more = continues(line);
            mJoined.append(line);
            if (!more) break;
        }
        statement = mJoined;
        return true;
    }
    // The line where the statement last given starts, from 1.
    std::uint64_t line() const { return mStatementLine; }
    // How much of the stream has been read, as far as it tells.
    double fraction() {
        const auto consumed = static_cast<double>(mText.lineBytes());
        const auto rest = static_cast<double>(mText.told());
        return consumed + rest == 0 ? 1.0 : consumed / (consumed + rest);
    }

private:
    // Cuts off a comment and trailing blanks; true when a backslash is
    // left at the end.
    static bool continues(std::string_view& line) {
        const std::size_t comment = line.find('#');
        if (comment != std::string_view::npos) line = line.substr(0, comment);
        while (!line.empty() && detail::isSpace(line.back())) line.remove_suffix(1);
        return !line.empty() && line.back() == '\\';
    }

    // The next line without its end; valid until the next call.
    bool physicalLine(std::string_view& line) {
        if (!mText.line(line)) return false;
        ++mLine;
        check(line);
        return true;
    }

    void check(std::string_view& line) {
        const bool checked = mTextCheck == TextCheck::Checked;
        if (mLine == 1) {
            if (checked && line.size() >= 2 &&
                ((line[0] == '\xFF' && line[1] == '\xFE') || (line[0] == '\xFE' && line[1] == '\xFF')))
                detail::failAtLine(mName, mLine, "UTF-16 text, not 8-bit text");
            if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        }
        if (checked && std::memchr(line.data(), '\0', line.size()))
            detail::failAtLine(mName, mLine, "a NUL byte: not text");
    }

    detail::cTextBlock mText;
    const cString& mName;
    TextCheck mTextCheck;
    std::uint64_t mLine = 0, mStatementLine = 0;
    std::string mJoined;
};

struct sCorner {
    std::uint32_t position = detail::None, texture = detail::None, normal = detail::None;
};

struct sFace {
    sCorner corner[3];
    std::uint32_t material;
};

// What the faces read are for: one mesh of them all, built as they come,
// or mesh parts grouped by material once all are read.
enum class FaceUse { OneMesh, PerMaterial };

class cObjReader {
public:
    cObjReader(const cString& name, zemIO::cInputStreamProducer* producer, FaceUse use)
        : mName(name), mProducer(producer), mUse(use) {}

    void parse(zemIO::cInputStream& stream, zemCore::cProgress* progress) {
        cLines lines(stream, mName, TextCheck::Checked);
        std::string_view line;
        std::uint64_t nextReport = 0;
        while (lines.next(line)) {
            mLine = lines.line();
            if (progress && mLine >= nextReport) {
                progress->setProgress(0.9f * static_cast<float>(lines.fraction()));
                nextReport = mLine + 65536;
            }
            detail::wordsOf(line, mWords);
            const std::vector<std::string_view>& t = mWords;
            if (t.empty()) continue;
            const std::string_view key = t[0];
            if (key == "v") {
                if (t.size() != 4 && t.size() != 5 && t.size() != 7) fail("a vertex needs 3 coordinates");
                mPositions.push_back({number(t[1]), number(t[2]), number(t[3])});
                if (t.size() == 7) {
                    mColors.resize(mPositions.size() - 1, Color3<float>(1, 1, 1));
                    mColors.push_back({number(t[4]), number(t[5]), number(t[6])});
                }
            } else if (key == "vt") {
                if (t.size() < 2 || t.size() > 4) fail("a texture coordinate needs 1 to 3 numbers");
                mTextureCoordinates.push_back({number(t[1]), t.size() > 2 ? number(t[2]) : 0.0f});
            } else if (key == "vn") {
                if (t.size() != 4) fail("a normal needs 3 numbers");
                mNormals.push_back({number(t[1]), number(t[2]), number(t[3])});
            } else if (key == "f") {
                face(t);
            } else if (key == "usemtl") {
                mMaterial = materialNamed(t.size() > 1 ? std::string(t[1]) : std::string());
            } else if (key == "mtllib") {
                for (std::size_t i = 1; i < t.size(); ++i) readLibrary(std::string(t[i]));
            }
        }
        if (!mColors.empty()) mColors.resize(mPositions.size(), Color3<float>(1, 1, 1));
        // Any file of text reads as an OBJ model of nothing: one without a
        // single face is taken for what it most likely is, not a model.
        if (mFaces.empty() && mMesh.triangles().count() == 0)
            throw cObjNoFacesError(cString::format("'%s' holds no faces: not an OBJ model.", mName.utf8()));
        if (mUse == FaceUse::OneMesh) finishMesh();
    }

    // The mesh of all faces (FaceUse::OneMesh), into the target.
    void takeMesh(cTriangleMesh& target) { detail::replaceGeometry(target, mMesh); }

    // Of the materials used by faces, the first to be used that has images
    // (FaceUse::OneMesh).
    std::uint32_t firstUsedMaterialWithImages() const {
        for (const std::uint32_t m : mMaterialsInUse)
            if (mMaterials[m].texture || mMaterials[m].normalMap) return m;
        return detail::None;
    }

    // The mesh of the listed faces.
    void build(cTriangleMesh& mesh, const std::vector<std::uint32_t>& faces) {
        // Where each value went in this mesh. Made once and set back to None
        // for the values these faces used, so that building one part per
        // material costs the part's faces, not the whole model every time.
        mPositionOf.resize(mPositions.size(), detail::None);
        mTextureOf.resize(mTextureCoordinates.size(), detail::None);
        mNormalOf.resize(mNormals.size(), detail::None);
        std::vector<std::uint32_t>& positionOf = mPositionOf;
        std::vector<std::uint32_t>& textureOf = mTextureOf;
        std::vector<std::uint32_t>& normalOf = mNormalOf;
        bool withTextures = false, withNormals = false;
        for (const std::uint32_t face : faces) {
            withTextures |= mFaces[face].corner[0].texture != detail::None;
            withNormals |= mFaces[face].corner[0].normal != detail::None;
        }
        cTriangleMesh result;
        const auto pick = [](std::vector<std::uint32_t>& map, std::uint32_t index, auto& target, const auto& source) {
            if (map[index] == detail::None) {
                map[index] = static_cast<std::uint32_t>(target.count());
                target.append(source[index]);
            }
            return map[index];
        };
        std::uint32_t defaultTexture = detail::None;
        for (const std::uint32_t face : faces) {
            const sFace& f = mFaces[face];
            cTriangleSimplex positions, textures, normals;
            for (int k = 0; k < 3; ++k) {
                const sCorner& c = f.corner[k];
                positions.index[k] = pick(positionOf, c.position, result.vertices(), mPositions);
                if (!mColors.empty() && result.colors().count() < result.vertices().count())
                    result.colors().append(mColors[c.position]);
                if (c.texture != detail::None) textures.index[k] = pick(textureOf, c.texture, result.textureCoordinates(), mTextureCoordinates);
                if (c.normal != detail::None) normals.index[k] = pick(normalOf, c.normal, result.normals(), mNormals);
            }
            result.triangles().append(positions);
            if (withTextures) {
                if (f.corner[0].texture == detail::None) {
                    if (defaultTexture == detail::None) {
                        defaultTexture = static_cast<std::uint32_t>(result.textureCoordinates().count());
                        result.textureCoordinates().append({0, 0});
                    }
                    textures = {defaultTexture, defaultTexture, defaultTexture};
                }
                result.textureCoordinateIndices().append(textures);
            }
            if (withNormals) {
                if (f.corner[0].normal == detail::None) {
                    const std::uint32_t own = static_cast<std::uint32_t>(result.normals().count());
                    result.normals().append(cross(mPositions[f.corner[1].position] - mPositions[f.corner[0].position],
                                                  mPositions[f.corner[2].position] - mPositions[f.corner[0].position])
                                                .normalized());
                    normals = {own, own, own};
                }
                result.normalIndices().append(normals);
            }
        }
        for (const std::uint32_t face : faces)
            for (const sCorner& c : mFaces[face].corner) {
                positionOf[c.position] = detail::None;
                if (c.texture != detail::None) textureOf[c.texture] = detail::None;
                if (c.normal != detail::None) normalOf[c.normal] = detail::None;
            }
        detail::replaceGeometry(mesh, result);
    }

    // The faces of each material in the order of first use, None standing
    // for faces before any usemtl.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> facesByMaterial() const {
        std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> groups;
        std::unordered_map<std::uint32_t, std::size_t> groupOf;
        for (std::size_t face = 0; face < mFaces.size(); ++face) {
            const auto [known, added] = groupOf.emplace(mFaces[face].material, groups.size());
            if (added) groups.emplace_back(mFaces[face].material, std::vector<std::uint32_t>());
            groups[known->second].second.push_back(static_cast<std::uint32_t>(face));
        }
        return groups;
    }

    const sObjMaterial& material(std::uint32_t index) const { return mMaterials.at(index); }

private:
    [[noreturn]] void fail(const std::string& what) const { detail::failAtLine(mName, mLine, what); }

    float number(std::string_view token) const {
        float value = 0;
        if (!detail::parseNumber(token, value)) fail("'" + std::string(token) + "' is not a number");
        return value;
    }

    // A 1-based index, or a negative one counting back from the end.
    std::uint32_t index(std::string_view token, std::size_t count, const char* what) const {
        long long value = 0;
        if (!detail::parseNumber(token, value)) fail("'" + std::string(token) + "' is not an index");
        long long resolved = value > 0 ? value - 1 : static_cast<long long>(count) + value;
        if (value == 0 || resolved < 0 || resolved >= static_cast<long long>(count))
            fail(std::string(what) + " index " + std::string(token) + " is outside the " + std::to_string(count) +
                 " read so far");
        return static_cast<std::uint32_t>(resolved);
    }

    void face(const std::vector<std::string_view>& t) {
        if (t.size() < 4) fail("a face needs at least 3 corners");
        std::vector<sCorner>& corners = mCorners;
        corners.clear();
        bool allTextures = true, allNormals = true;
        for (std::size_t i = 1; i < t.size(); ++i) {
            const std::string_view token = t[i];
            const std::size_t slash1 = token.find('/');
            sCorner c;
            c.position = index(token.substr(0, slash1), mPositions.size(), "vertex");
            if (slash1 != std::string_view::npos) {
                const std::string_view rest = token.substr(slash1 + 1);
                const std::size_t slash2 = rest.find('/');
                const std::string_view texture = rest.substr(0, slash2);
                if (!texture.empty()) c.texture = index(texture, mTextureCoordinates.size(), "texture coordinate");
                if (slash2 != std::string_view::npos)
                    c.normal = index(rest.substr(slash2 + 1), mNormals.size(), "normal");
            }
            allTextures &= c.texture != detail::None;
            allNormals &= c.normal != detail::None;
            corners.push_back(c);
        }
        for (sCorner& c : corners) {
            if (!allTextures) c.texture = detail::None;
            if (!allNormals) c.normal = detail::None;
        }
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            const sFace f{{corners[0], corners[i], corners[i + 1]}, mMaterial};
            if (mUse == FaceUse::PerMaterial) mFaces.push_back(f);
            else addToMesh(f);
        }
    }

    // Adds the face to mMesh as build would, had it all faces: the arrays
    // get the same values in the same order. Whether any face has texture
    // coordinates or normals is only known at the end, so the faces before
    // the first that has them get theirs (the (0, 0) coordinate, their own
    // normals) when it comes.
    void addToMesh(const sFace& f) {
        cTriangleMesh& result = mMesh;
        const auto pick = [](std::vector<std::uint32_t>& map, std::uint32_t index, std::size_t count, auto& target,
                             const auto& source) {
            if (map.size() <= index) map.resize(count, detail::None);
            if (map[index] == detail::None) {
                map[index] = static_cast<std::uint32_t>(target.count());
                target.append(source[index]);
            }
            return map[index];
        };
        const std::uint64_t faceIndex = result.triangles().count();
        const bool textured = f.corner[0].texture != detail::None, withNormals = f.corner[0].normal != detail::None;
        if (textured && !mMeshHasTextures) {
            mMeshHasTextures = true;
            for (std::uint64_t i = 0; i < faceIndex; ++i) result.textureCoordinateIndices().append(defaultTexture());
        }
        if (withNormals && !mMeshHasNormals) {
            mMeshHasNormals = true;
            for (std::uint64_t i = 0; i < faceIndex; ++i) {
                const cTriangleSimplex& t = result.triangles().at(i);
                result.normalIndices().append(ownNormal(result.vertices().at(t.index[0]), result.vertices().at(t.index[1]),
                                                        result.vertices().at(t.index[2])));
            }
        }
        cTriangleSimplex positions, textures, normals;
        for (int k = 0; k < 3; ++k) {
            const sCorner& c = f.corner[k];
            positions.index[k] = pick(mPositionOf, c.position, mPositions.size(), result.vertices(), mPositions);
            if (textured)
                textures.index[k] = pick(mTextureOf, c.texture, mTextureCoordinates.size(), result.textureCoordinates(),
                                         mTextureCoordinates);
            if (withNormals) normals.index[k] = pick(mNormalOf, c.normal, mNormals.size(), result.normals(), mNormals);
        }
        result.triangles().append(positions);
        if (mMeshHasTextures) result.textureCoordinateIndices().append(textured ? textures : defaultTexture());
        if (mMeshHasNormals)
            result.normalIndices().append(withNormals ? normals
                                                      : ownNormal(mPositions[f.corner[0].position],
                                                                  mPositions[f.corner[1].position],
                                                                  mPositions[f.corner[2].position]));
        if (f.material != detail::None && (mMaterialUsed.size() <= f.material || !mMaterialUsed[f.material])) {
            mMaterialUsed.resize(std::max<std::size_t>(mMaterialUsed.size(), f.material + 1), false);
            mMaterialUsed[f.material] = true;
            mMaterialsInUse.push_back(f.material);
        }
    }

    // The (0, 0) coordinate of the faces without any, added on first need.
    cTriangleSimplex defaultTexture() {
        if (mDefaultTexture == detail::None) {
            mDefaultTexture = static_cast<std::uint32_t>(mMesh.textureCoordinates().count());
            mMesh.textureCoordinates().append({0, 0});
        }
        return {mDefaultTexture, mDefaultTexture, mDefaultTexture};
    }

    // A face normal of a face without normals, as a normal of its own.
    cTriangleSimplex ownNormal(const Vector3<float>& a, const Vector3<float>& b, const Vector3<float>& c) {
        const std::uint32_t own = static_cast<std::uint32_t>(mMesh.normals().count());
        mMesh.normals().append(cross(b - a, c - a).normalized());
        return {own, own, own};
    }

    // Vertex colours, once every position is read: whether there are any is
    // only known then.
    void finishMesh() {
        if (mColors.empty()) return;
        mPositionOf.resize(mPositions.size(), detail::None);
        mMesh.colors().resize(mMesh.vertices().count(), true);
        for (std::size_t i = 0; i < mPositionOf.size(); ++i)
            if (mPositionOf[i] != detail::None) mMesh.colors().data()[mPositionOf[i]] = mColors[i];
    }


    std::uint32_t materialNamed(const std::string& name) {
        const auto known = mMaterialIndex.find(name);
        if (known != mMaterialIndex.end()) return known->second;
        sObjMaterial material;
        material.name = cString(name);
        mMaterials.push_back(material);
        return mMaterialIndex[name] = static_cast<std::uint32_t>(mMaterials.size() - 1);
    }

    void readLibrary(const std::string& file) {
        if (!mProducer) return;
        const zemIO::cURI uri = detail::referencedURI(mName, file);
        const cString libraryName = uri.toString();
        // Once each: a model naming its library on every line must not
        // cost the library's size every time.
        if (!mLibrariesRead.insert(libraryName.toStdString()).second) return;
        const std::unique_ptr<zemIO::cInputStream> stream = mProducer->open(uri);
        if (!stream) return;
        // A library is not held to the model's text checks: bytes that
        // are not text pass as unknown statements, as they always did.
        cLines lines(*stream, libraryName, TextCheck::Unchecked);
        std::string_view line;
        sObjMaterial* current = nullptr;
        const auto fail = [&](const std::string& what) { detail::failAtLine(libraryName, lines.line(), what); };
        const auto value = [&](std::string_view token) {
            float v = 0;
            if (!detail::parseNumber(token, v)) fail("'" + std::string(token) + "' is not a number");
            return v;
        };
        const auto colour = [&](const std::vector<std::string_view>& t) {
            if (t.size() < 2) fail("a colour needs a value");
            const float r = value(t[1]);
            return t.size() >= 4 ? Color3<float>(r, value(t[2]), value(t[3])) : Color3<float>(r, r, r);
        };
        while (lines.next(line)) {
            const std::vector<std::string_view> t = detail::wordsOf(line);
            if (t.empty()) continue;
            const std::string key = lowered(t[0]);
            if (key == "newmtl") {
                current = &mMaterials[materialNamed(t.size() > 1 ? std::string(t[1]) : std::string())];
                continue;
            }
            if (!current) continue;
            if (key == "ka") current->ambient = colour(t);
            else if (key == "kd") current->diffuse = colour(t);
            else if (key == "ks") current->specular = colour(t);
            else if (key == "ke") current->emissive = colour(t);
            else if (key == "ns" && t.size() > 1) current->shininess = value(t[1]);
            else if (key == "d" && t.size() > 1) current->opacity = value(t[1]);
            else if (key == "tr" && t.size() > 1) current->opacity = 1.0f - value(t[1]);
            else if (key == "map_kd" || key == "map_bump" || key == "bump" || key == "norm") {
                const std::string file = mapFile(t);
                if (file.empty()) fail("a map needs a file name");
                const cTriangleMeshBase::Image image =
                    detail::loadReferencedImage(mProducer, detail::referencedURI(mName, file));
                if (key == "map_kd") {
                    current->textureFile = cString(file);
                    current->texture = image;
                } else {
                    current->normalMapFile = cString(file);
                    current->normalMap = image;
                }
            }
        }
    }

    // The file name after the options of a map statement.
    static std::string mapFile(const std::vector<std::string_view>& t) {
        std::size_t i = 1;
        while (i < t.size() && t[i].size() > 1 && t[i][0] == '-') {
            const std::string option = lowered(t[i]);
            ++i;
            const bool upToThree = option == "-o" || option == "-s" || option == "-t";
            const std::size_t arguments = option == "-mm" ? 2 : 1;
            for (std::size_t k = 0; k < (upToThree ? 3 : arguments) && i < t.size(); ++k) {
                float ignored = 0;
                if (upToThree && k > 0 && !detail::parseNumber(t[i], ignored)) break;
                ++i;
            }
        }
        std::string file;
        for (; i < t.size(); ++i) file += (file.empty() ? "" : " ") + std::string(t[i]);
        return file;
    }

    cString mName;
    zemIO::cInputStreamProducer* mProducer;
    FaceUse mUse;
    std::uint64_t mLine = 0;
    // Reused from line to line, so that a line costs no allocation.
    std::vector<std::string_view> mWords;
    std::vector<sCorner> mCorners;
    std::vector<Vector3<float>> mPositions;
    std::vector<Vector2<float>> mTextureCoordinates;
    std::vector<Vector3<float>> mNormals;
    std::vector<Color3<float>> mColors;
    std::vector<sFace> mFaces;
    std::vector<std::uint32_t> mPositionOf, mTextureOf, mNormalOf;
    std::vector<sObjMaterial> mMaterials;
    std::map<std::string, std::uint32_t> mMaterialIndex;
    std::set<std::string> mLibrariesRead;
    std::uint32_t mMaterial = detail::None;
    // FaceUse::OneMesh: the mesh so far, and what build decides up front.
    cTriangleMesh mMesh;
    bool mMeshHasTextures = false, mMeshHasNormals = false;
    std::uint32_t mDefaultTexture = detail::None;
    std::vector<bool> mMaterialUsed;
    std::vector<std::uint32_t> mMaterialsInUse;
};

}  // namespace

void cObjMeshIO::read(cTriangleMesh& mesh, zemIO::cInputStreamProducer& producer, const cString& name) {
    const std::unique_ptr<zemIO::cInputStream> stream = detail::openNamed(producer, name);
    read(mesh, name, *stream, &producer);
}

void cObjMeshIO::read(cTriangleMesh& mesh, const cString& name, zemIO::cInputStream& stream,
                      zemIO::cInputStreamProducer* producer) {
    cObjReader reader(name, producer, FaceUse::OneMesh);
    reader.parse(stream, nullptr);
    reader.takeMesh(mesh);
    const std::uint32_t withImages = reader.firstUsedMaterialWithImages();
    mesh.setTextureImage(withImages != detail::None ? reader.material(withImages).texture : nullptr);
    mesh.setNormalMapImage(withImages != detail::None ? reader.material(withImages).normalMap : nullptr);
}

std::vector<sObjModelPart> cObjMeshIO::readModel(const cString& name, zemIO::cInputStream* stream,
                                                 zemIO::cInputStreamProducer* producer, zemCore::cProgress* progress) {
    std::unique_ptr<zemIO::cInputStream> opened;
    if (!stream) {
        if (!producer) throw zemCore::cExceptionBase(cString::format("Could not open '%s'.", name.utf8()));
        opened = detail::openNamed(*producer, name);
        stream = opened.get();
    }
    if (progress) progress->setProgress(0.0f);
    cObjReader reader(name, producer, FaceUse::PerMaterial);
    reader.parse(*stream, progress);
    std::vector<sObjModelPart> parts;
    for (const auto& [material, faces] : reader.facesByMaterial()) {
        sObjModelPart part;
        if (material != detail::None) part.material = reader.material(material);
        part.mesh = std::make_shared<cTriangleMesh>();
        part.mesh->name = part.material.name;
        reader.build(*part.mesh, faces);
        part.mesh->setTextureImage(part.material.texture);
        part.mesh->setNormalMapImage(part.material.normalMap);
        parts.push_back(std::move(part));
    }
    if (progress) progress->setProgress(1.0f);
    return parts;
}

}  // namespace ulkGeometry
