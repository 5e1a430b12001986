#pragma once

#include "render/dx11/cNativeContext3DDX.h"

namespace zemGraphics {

// The Direct3D context behind a renderer's context: the Direct3D objects are
// made and drawn only with contexts of this kind.
inline cNativeContext3DDX& nativeContext(cContext3D& context) { return dynamic_cast<cNativeContext3DDX&>(context); }

}  // namespace zemGraphics
