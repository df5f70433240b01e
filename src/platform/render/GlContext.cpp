/*
 * Opens an EGL display, picks a config, creates a desktop OpenGL 3.3 core context and makes it
 * current, all without a window. Each step needs the result of the one before; a step that fails
 * reports a message and returns null, and the destructor of the half-built object releases what
 * was already made. An absent context or surface is stored as null, which the destructor and
 * makeCurrent rely on.
 */
#include "platform/render/GlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

namespace ringshot::render {

namespace {

// Matches whole words of a space-separated list, because plain strstr would also find
// EGL_EXT_platform_base inside a longer name that starts with it. A null list counts as having no
// extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

EGLDisplay openDisplay(bool* surfaceless) {
    // Client extensions are asked for without a display, since they tell which ways of getting a
    // display exist. An EGL that lacks this query returns null, which leads to the default display
    // below.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    *surfaceless = false;
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        EGLDisplay display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) {
            *surfaceless = true;
            return display;
        }
    }
    // Also reached when the surfaceless display fails to initialise. *surfaceless is still false
    // then, so the caller will ask for a config with pbuffer support.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) return display;
    return EGL_NO_DISPLAY;
}

void fail(std::string* error, const std::string& text) {
    if (error) *error = text + " (EGL error 0x" + std::to_string(eglGetError()) + ")";
}

}  // namespace

std::unique_ptr<GlContext> GlContext::createHeadless(std::string* error) {
    bool surfaceless = false;
    EGLDisplay display = openDisplay(&surfaceless);
    if (display == EGL_NO_DISPLAY) {
        fail(error, "no EGL display: install libegl-mesa0 and libgl1-mesa-dri");
        return nullptr;
    }
    std::unique_ptr<GlContext> context(new GlContext);
    context->display_ = display;

    // The surface type is given even when it is 0: left out, EGL assumes EGL_WINDOW_BIT and would
    // reject configs that cannot draw to windows.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Finding no match is not an error for EGL, which then succeeds with a count of 0, so the
    // count is tested too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        fail(error, "no EGL config for desktop OpenGL");
        return nullptr;
    }
    // Must come before eglCreateContext, which makes a context for the API bound on this thread;
    // the default is OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail(error, "EGL cannot bind desktop OpenGL");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    context->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context->context_ == EGL_NO_CONTEXT) {
        context->context_ = nullptr;
        fail(error, "no OpenGL 3.3 core context");
        return nullptr;
    }
    // A context can be current without a surface only if the display allows it. Otherwise a
    // pbuffer is bound just to satisfy EGL, and its size does not limit rendering to framebuffer
    // objects.
    if (!surfaceless &&
        !hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        context->surface_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (context->surface_ == EGL_NO_SURFACE) {
            context->surface_ = nullptr;
            fail(error, "no EGL pbuffer surface");
            return nullptr;
        }
    }
    if (!context->makeCurrent()) {
        fail(error, "cannot make the OpenGL context current");
        return nullptr;
    }
    return context;
}

GlContext::~GlContext() {
    if (!display_) return;
    // Released first, because EGL puts off destroying a context or surface for as long as it is
    // current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display is not terminated: EGL hands every context of the process the same display, so a
    // second context would find it torn down under it, and terminating unloads the driver, which
    // leaves leak reports of the driver's own allocations with no module to name. It goes at exit.
}

bool GlContext::makeCurrent() {
    EGLSurface surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(display_, surface, surface, context_) == EGL_TRUE;
}

std::string GlContext::rendererName() const {
    // glGetString needs a current context; a null answer becomes "?" instead of reaching
    // std::string.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name ? name : "?") + " / " + (version ? version : "?");
}

}  // namespace ringshot::render
