#pragma once

#include "geometry/cTriangleMesh.h"

#include "core/cExceptionBase.h"
#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemCore {
class cProgress;
}  // namespace zemCore

namespace zemIO {
class cInputStream;
class cInputStreamProducer;
}  // namespace zemIO

namespace ulkGeometry {

// A material of an MTL file, with the images it names decoded through the
// installed MeshImageLoader (empty without one, or when the file is missing).
struct sObjMaterial {
    zemCore::cString name;
    zemMath::Color3<float> ambient{0.2f, 0.2f, 0.2f};
    zemMath::Color3<float> diffuse{0.8f, 0.8f, 0.8f};
    zemMath::Color3<float> specular{0.0f, 0.0f, 0.0f};
    zemMath::Color3<float> emissive{0.0f, 0.0f, 0.0f};
    float shininess = 0.0f;  // Ns
    float opacity = 1.0f;    // d, or 1 − Tr
    // As written in the file (map_Kd; map_Bump, bump or norm).
    zemCore::cString textureFile;
    zemCore::cString normalMapFile;
    cTriangleMeshBase::Image texture;
    cTriangleMeshBase::Image normalMap;
};

// The faces of one material of an OBJ model, as a mesh of their own.
struct sObjModelPart {
    sObjMaterial material;
    std::shared_ptr<cTriangleMesh> mesh;
};

// Reads Wavefront OBJ models with their MTL materials. Understood: v (with
// an optional w, or with r g b vertex colours), vt, vn, f (any polygon, as
// a fan; v, v/t, v//n and v/t/n corners; negative indices count back from
// the last element read), mtllib, usemtl; o, g, s and other statements are
// passed over. Material and image files are found through the producer
// next to the model's name, each library read once however often it is
// named; a missing one leaves its materials or images out. A line ending
// with a backslash continues on the next. Every index is checked against
// what has been read before it: a bad or truncated file throws
// cExceptionBase naming the file and the line, and so does one that is not
// 8-bit text (UTF-16, or any NUL byte); a file without a single face throws
// cObjNoFacesError "'name' holds no faces: not an OBJ model.", so that a
// caller for whom such a file is only an empty model can tell it apart.
//
// The meshes keep positions, triangles, normals and texture coordinates with
// index triangles of their own, and vertex colours indexed by vertex; a face
// without normals gets its own face normal, one without texture coordinates
// the coordinate (0, 0), when others have them. The caller unifies indices
// when it needs single-indexed vertices. Any thread; the calls share nothing.
// A file of text without a single face (see cObjMeshIO).
class cObjNoFacesError : public zemCore::cExceptionBase {
public:
    using cExceptionBase::cExceptionBase;
};

class cObjMeshIO {
public:
    // Opens the name through the producer (throws when it cannot) and reads
    // every face into the mesh in place of its geometry and images (its name,
    // flag and counters stay); the mesh takes the images of the first
    // material used that has them.
    static void read(cTriangleMesh& mesh, zemIO::cInputStreamProducer& producer, const zemCore::cString& name);
    // Reads from the stream; the producer (may be null) resolves the files
    // the model refers to.
    static void read(cTriangleMesh& mesh, const zemCore::cString& name, zemIO::cInputStream& stream,
                     zemIO::cInputStreamProducer* producer);

    // One part per material used, in the order of first use (faces before
    // any usemtl form a part with the default material and no name); the
    // parts' meshes are named after their materials and hold only the
    // vertices their faces use. Without a stream the name is opened through
    // the producer. The progress (may be null) goes from 0 to 1.
    static std::vector<sObjModelPart> readModel(const zemCore::cString& name, zemIO::cInputStream* stream,
                                                zemIO::cInputStreamProducer* producer,
                                                zemCore::cProgress* progress);
};

}  // namespace ulkGeometry
