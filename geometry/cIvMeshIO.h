#pragma once

#include "geometry/cTriangleMesh.h"

#include "core/text/cString.h"

namespace zemIO {
class cInputStream;
class cInputStreamProducer;
}  // namespace zemIO

namespace ulkGeometry {

// Reads the geometry of Inventor-style text scenes ("#Inventor V2.0 ascii",
// "#Inventor V2.1 ascii" or "#VRML V1.0 ascii") into one triangle mesh.
//
// The subset that carries triangle meshes is understood: Separator (which
// scopes what its children set), Group and TransformSeparator; Coordinate3,
// Normal, TextureCoordinate2; Material (its diffuse colours); NormalBinding
// and MaterialBinding (every value); Texture2 (its file name);
// VertexProperty (vertex, normal, texCoord, orderedRGBA as 0xRRGGBBAA with
// the alpha dropped, normalBinding, materialBinding), as a node of its own
// or as the vertexProperty of a shape, whose values it then takes in place
// of the scene's (an empty list leaves the scene's); and IndexedFaceSet (coordIndex, normalIndex,
// textureCoordIndex, materialIndex; polygons of three or more corners as
// fans; texture coordinates per vertex, indexed). DEF names a node for a later USE, which reads it again as
// first defined (so its geometry repeats); the tokens read again that way
// may number four times the file's bytes plus a million, past which the
// scene is refused rather than let grow without bound. Other nodes (shape hints,
// cameras, lights, info, switches) are read past without effect; nodes that
// would move the geometry (Transform, Translation, Rotation, RotationXYZ,
// Scale, MatrixTransform, ResetTransform) are refused, since ignoring them
// would place the mesh wrongly.
//
// The mesh gets positions and triangles, normals, texture coordinates and
// colours with index triangles of their own (faces without them beside faces
// with them get their face normal, (0, 0) and white), and the image of the
// first Texture2 file used, through the producer and the installed
// MeshImageLoader, in place of what the mesh held (its name, flag and
// counters stay). Every index is checked against what it indexes: a bad or
// truncated file throws cExceptionBase naming the file and line. Any thread.
class cIvMeshIO {
public:
    // Opens the name through the producer (throws when it cannot).
    static void read(cTriangleMesh& mesh, zemIO::cInputStreamProducer& producer, const zemCore::cString& name);
    // Reads from the stream; the producer (may be null) resolves the files
    // that the scene names, next to the name.
    static void read(cTriangleMesh& mesh, const zemCore::cString& name, zemIO::cInputStream& stream,
                     zemIO::cInputStreamProducer* producer);
};

}  // namespace ulkGeometry
