/*
 * Creates the EGL display and GL context on first use, sets the GL state the rest relies on, and
 * shows textures in X11 windows. All functions reach the context through one lazily made static,
 * so whichever is called first triggers creation and later ones see its result. A window surface
 * is current only during present, and outside it the context runs with no surface. Surfaces need
 * the X11 display, so that connection has to be open before the first call.
 */
#include "host/gfx/detail/glContext.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "host/window/nativeDisplay.h"

namespace host::gfx {

namespace {

// The ready flag is set last, and only then are the other fields to be relied on. For instance,
// onX11 can be true after a failure further on.
struct sGlContext {
    bool ready = false;
    std::string renderer;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    bool onX11 = false;
};

// Every early return hands back a value whose ready is still false, so a failure at any step reads
// the same to the callers.
sGlContext makeContext() {
    sGlContext made;
    // This is an EGL extension function, so it is looked up at run time and can be missing.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return made;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLint major = 0;
    EGLint minor = 0;
    if (void* connection = nativeDisplayConnection()) {
        display = getPlatformDisplay(EGL_PLATFORM_X11_KHR, connection, nullptr);
        // If the X11 display cannot be had or initialised, onX11 stays false and the surfaceless
        // platform is tried next.
        made.onX11 = display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor);
    }
    if (!made.onX11) {
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
            return made;
    }
    // EGL creates contexts for OpenGL ES unless told otherwise, so the API has to be bound before
    // the context is created.
    if (!eglBindAPI(EGL_OPENGL_API))
        return made;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // Without a config the context is not tied to one pixel format. It can therefore run with no
    // surface now and with a window surface whose config is picked later.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return made;
    made.display = display;
    made.context = context;

    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_MULTISAMPLE);
    // Rows arrive and leave at whatever pitch the caller has; repacking makes
    // them tight, so GL never pads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (const auto* name = glGetString(GL_RENDERER))
        made.renderer = reinterpret_cast<const char*>(name);
    made.ready = true;
    return made;
}

// The static is initialised once, so a failed attempt is kept too and not tried again. The context
// becomes current on the thread that makes the first call.
sGlContext& context() {
    static sGlContext theContext = makeContext();
    return theContext;
}

}  // namespace

bool ensureGlContext() {
    return context().ready;
}

const std::string& glRendererName() {
    return context().renderer;
}

std::unique_ptr<cWindowSurface> makeWindowSurface(std::uintptr_t window, std::uint32_t visual) {
    const auto& made = context();
    if (!made.ready || !made.onX11 || window == 0)
        return nullptr;
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                             EGL_BLUE_SIZE,    8,              EGL_NONE};
    // At most 64 matching configs are fetched, and the visual is searched for among those.
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(made.display, wanted, configs, 64, &count))
        return nullptr;
    // The surface must be of the window's visual.
    EGLConfig config = nullptr;
    for (EGLint i = 0; i < count && config == nullptr; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(made.display, configs[i], EGL_NATIVE_VISUAL_ID, &id) &&
            static_cast<std::uint32_t>(id) == visual)
            config = configs[i];
    }
    if (config == nullptr)
        return nullptr;
    // EGL's X11 platform takes a pointer to the Window id.
    unsigned long nativeWindow = window;
    EGLSurface surface = eglCreatePlatformWindowSurface(made.display, config, &nativeWindow, nullptr);
    if (surface == EGL_NO_SURFACE)
        return nullptr;
    // The constructor is private and open to this function as a friend. std::make_unique could not
    // reach it, hence the plain new.
    return std::unique_ptr<cWindowSurface>(new cWindowSurface(surface));
}

// The framebuffer exists only if present ran at least once. Deleting it needs the context, which
// is current without a surface between presents.
cWindowSurface::~cWindowSurface() {
    const auto& made = context();
    if (mReadFramebuffer != 0)
        glDeleteFramebuffers(1, &mReadFramebuffer);
    eglDestroySurface(made.display, mSurface);
}

bool cWindowSurface::present(std::uint32_t texture, std::int32_t width, std::int32_t height) {
    const auto& made = context();
    if (!eglMakeCurrent(made.display, mSurface, mSurface, made.context))
        return false;
    // The interval belongs to the surface that is current, so it can be set only after the call
    // above.
    eglSwapInterval(made.display, 0);
    GLint previousRead = 0;
    GLint previousDraw = 0;
    // Binding another surface to the same context keeps its GL state. The caller's framebuffer
    // bindings are noted here so that they can be put back before the swap.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    // Made on the first present and reused, with only the attachment changing from frame to frame.
    if (mReadFramebuffer == 0)
        glCreateFramebuffers(1, &mReadFramebuffer);
    glNamedFramebufferTexture(mReadFramebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mReadFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A context first made current without a surface draws to no buffer of
    // the default framebuffer until told.
    glDrawBuffer(GL_BACK);
    // The bytes as they are, as the in-memory frame has them: no sRGB
    // conversion on the way.
    glDisable(GL_FRAMEBUFFER_SRGB);
    // Row 0 is the top in the texture and the bottom in the window, whose
    // top-left corner the picture keeps.
    EGLint windowHeight = height;
    // The window may differ in height from the picture. With a window 600 high and a picture of
    // 400, texture row 0 lands at y 600 and the last row at 200, against the top edge. Starting
    // from the picture's height gives a plain flip if the query writes nothing.
    eglQuerySurface(made.display, mSurface, EGL_HEIGHT, &windowHeight);
    glBlitFramebuffer(0, 0, width, height, 0, windowHeight, width, windowHeight - height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
    // The result is held back so that the surface is released after a failed swap as well.
    const bool swapped = eglSwapBuffers(made.display, mSurface) == EGL_TRUE;

    // The context goes back to no surface, as every other use expects.
    eglMakeCurrent(made.display, EGL_NO_SURFACE, EGL_NO_SURFACE, made.context);
    return swapped;
}

}  // namespace host::gfx
