/*
 * Brings up an OpenXR headset for an OpenGL-on-EGL program, follows the runtime's session states
 * and wraps the per-frame calls. The work is in stages: create makes the instance and finds the
 * headset without touching graphics, open then needs a current EGL context and adds the session
 * and its two spaces, and pollEvents begins and ends the session as the runtime asks. While
 * running_ is set, a frame goes through waitFrame, beginFrame and endFrame in that order, with
 * poses read against trackingSpace_ at the predicted display time. Failed calls mostly go through
 * check, which logs them and turns them into false.
 */
#include "platform/xr/VrSession.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#include <openxr/openxr_platform.h>

#include <cstring>

#include "platform/engine/Debug.h"

namespace ringshot {

namespace {

const char* stateName(XrSessionState state) {
    switch (state) {
        case XR_SESSION_STATE_IDLE:
            return "IDLE";
        case XR_SESSION_STATE_READY:
            return "READY";
        case XR_SESSION_STATE_SYNCHRONIZED:
            return "SYNCHRONIZED";
        case XR_SESSION_STATE_VISIBLE:
            return "VISIBLE";
        case XR_SESSION_STATE_FOCUSED:
            return "FOCUSED";
        case XR_SESSION_STATE_STOPPING:
            return "STOPPING";
        case XR_SESSION_STATE_LOSS_PENDING:
            return "LOSS_PENDING";
        case XR_SESSION_STATE_EXITING:
            return "EXITING";
        default:
            return "UNKNOWN";
    }
}

// Compares whole names, case included; an empty list gives false.
bool hasExtension(const std::vector<XrExtensionProperties>& list, const char* name) {
    for (const XrExtensionProperties& extension : list)
        if (std::strcmp(extension.extensionName, name) == 0) return true;
    return false;
}

}  // namespace

// The runtime can only name a result through an instance. Without one, or when it refuses, the
// number stands in: -2 becomes "XrResult -2".
std::string VrSession::resultName(XrResult result) const {
    char text[XR_MAX_RESULT_STRING_SIZE] = {};
    if (instance_ && XR_SUCCEEDED(xrResultToString(instance_, result, text))) return text;
    return "XrResult " + std::to_string(static_cast<int>(result));
}

// XR_SUCCEEDED accepts every non-negative code, so qualified successes such as
// XR_SESSION_LOSS_PENDING also return true here; only negative codes are logged.
bool VrSession::check(XrResult result, const char* call) const {
    if (XR_SUCCEEDED(result)) return true;
    Debug::Log(std::string("OpenXR: ") + call + " failed: " + resultName(result));
    return false;
}

// Returns null on failure, with the reason in error when the caller passed one. Once vr exists, an
// early return destroys it, and its destructor releases the instance if one was made.
std::unique_ptr<VrSession> VrSession::create(const Options& options, std::string* error) {
    auto fail = [&](const std::string& text) -> std::unique_ptr<VrSession> {
        if (error) *error = text;
        return nullptr;
    };
    // OpenXR lists are read in two calls: capacity 0 asks for the count, the second call fills
    // that many elements. The same variable serves the views further down.
    std::uint32_t count = 0;
    XrResult result = xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr);
    if (XR_FAILED(result)) return fail("no OpenXR runtime is installed or active");
    // Each element must carry its structure type before the runtime will fill it, hence the filled
    // prototype instead of a plain resize.
    std::vector<XrExtensionProperties> extensions(count, XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES});
    if (XR_FAILED(xrEnumerateInstanceExtensionProperties(nullptr, count, &count, extensions.data())))
        return fail("the OpenXR runtime does not list its extensions");
    // Both are needed: the first lets a session use OpenGL, the second lets the context be handed
    // over through EGL. Asking for an extension the runtime lacks would make xrCreateInstance fail
    // with a less helpful message.
    if (!hasExtension(extensions, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME) ||
        !hasExtension(extensions, XR_MNDX_EGL_ENABLE_EXTENSION_NAME))
        return fail(
            "the OpenXR runtime has no OpenGL-on-EGL binding (XR_KHR_opengl_enable with XR_MNDX_egl_enable)");

    std::unique_ptr<VrSession> vr(new VrSession);
    vr->options_ = options;
    const char* enabled[] = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME, XR_MNDX_EGL_ENABLE_EXTENSION_NAME};
    XrInstanceCreateInfo info{XR_TYPE_INSTANCE_CREATE_INFO};
    // The name field is a fixed array; snprintf cuts a longer name and keeps the terminator.
    std::snprintf(info.applicationInfo.applicationName, sizeof info.applicationInfo.applicationName, "%s",
                  options.applicationName.c_str());
    info.applicationInfo.applicationVersion = 1;
    std::snprintf(info.applicationInfo.engineName, sizeof info.applicationInfo.engineName, "Ringshot");
    info.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
    info.enabledExtensionCount = 2;
    info.enabledExtensionNames = enabled;
    result = xrCreateInstance(&info, &vr->instance_);
    if (XR_FAILED(result))
        return fail("the OpenXR runtime refused an instance (" + vr->resultName(result) + ")");

    XrInstanceProperties properties{XR_TYPE_INSTANCE_PROPERTIES};
    // Only used for messages and display, so a failure here leaves the name as it was and creation
    // goes on.
    if (XR_SUCCEEDED(xrGetInstanceProperties(vr->instance_, &properties)))
        vr->runtimeName_ = properties.runtimeName;

    XrSystemGetInfo systemInfo{XR_TYPE_SYSTEM_GET_INFO};
    systemInfo.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    result = xrGetSystem(vr->instance_, &systemInfo, &vr->system_);
    if (XR_FAILED(result))
        return fail("the OpenXR runtime " + vr->runtimeName_ + " has no headset (" + vr->resultName(result) +
                    ")");
    XrSystemProperties system{XR_TYPE_SYSTEM_PROPERTIES};
    if (XR_SUCCEEDED(xrGetSystemProperties(vr->instance_, vr->system_, &system)))
        vr->systemName_ = system.systemName;

    result = xrEnumerateViewConfigurationViews(vr->instance_, vr->system_,
                                               XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0, &count, nullptr);
    if (XR_FAILED(result) || count == 0) return fail("the headset has no stereo view configuration");
    // The size of views_ is kept as the number of views; locateViews uses it as its capacity
    // later.
    vr->views_.assign(count, XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW});
    if (XR_FAILED(xrEnumerateViewConfigurationViews(vr->instance_, vr->system_,
                                                    XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, count, &count,
                                                    vr->views_.data())))
        return fail("the headset does not describe its views");
    return vr;
}

// Must run on the thread where the GL context is current, since both the version check and the
// binding read that context.
bool VrSession::open(std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (session_) return fail("the session is open already");
    // An extension function is not exported by the loader as a matter of course, so its address is
    // asked of the instance.
    PFN_xrGetOpenGLGraphicsRequirementsKHR requirementsCall = nullptr;
    if (XR_FAILED(xrGetInstanceProcAddr(instance_, "xrGetOpenGLGraphicsRequirementsKHR",
                                        reinterpret_cast<PFN_xrVoidFunction*>(&requirementsCall))) ||
        !requirementsCall)
        return fail("the runtime lacks xrGetOpenGLGraphicsRequirementsKHR");
    XrGraphicsRequirementsOpenGLKHR requirements{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR};
    // OpenXR demands this call before xrCreateSession, which otherwise fails even when the GL
    // version would do.
    if (!check(requirementsCall(instance_, system_, &requirements), "xrGetOpenGLGraphicsRequirementsKHR"))
        return fail("the runtime gave no OpenGL requirements");
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    const XrVersion have = XR_MAKE_VERSION(major, minor, 0);
    // XR_MAKE_VERSION puts major above minor above patch, so plain integer comparison orders
    // versions: 4.3 is less than 4.5, and 3.3 less than both.
    if (have < requirements.minApiVersionSupported)
        return fail("the runtime needs a newer OpenGL than " + std::to_string(major) + "." +
                    std::to_string(minor));

    XrGraphicsBindingEGLMNDX binding{XR_TYPE_GRAPHICS_BINDING_EGL_MNDX};
    binding.getProcAddress = eglGetProcAddress;
    binding.display = eglGetCurrentDisplay();
    binding.context = eglGetCurrentContext();
    if (binding.display == EGL_NO_DISPLAY || binding.context == EGL_NO_CONTEXT)
        return fail("no EGL context is current to share with the runtime");
    // EGL gives a context's config only as an id, while the binding wants the handle. Choosing by
    // EGL_CONFIG_ID matches that one config; if it cannot be found, the binding goes out with a
    // null config.
    EGLint configId = 0, found = 0;
    eglQueryContext(binding.display, binding.context, EGL_CONFIG_ID, &configId);
    const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    if (!eglChooseConfig(binding.display, wanted, &binding.config, 1, &found) || found != 1)
        binding.config = nullptr;

    XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO};
    info.next = &binding;
    info.systemId = system_;
    const XrResult result = xrCreateSession(instance_, &info, &session_);
    if (XR_FAILED(result)) return fail("the runtime refused a session (" + resultName(result) + ")");

    XrReferenceSpaceCreateInfo space{XR_TYPE_REFERENCE_SPACE_CREATE_INFO};
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
    // The space's origin sits eyeHeight below LOCAL's, so heights read from there upwards. With an
    // eyeHeight of 1.6, a head at LOCAL's origin reads y = 1.6.
    space.poseInReferenceSpace = {{0, 0, 0, 1}, {0, -options_.eyeHeight, 0}};
    if (!check(xrCreateReferenceSpace(session_, &space, &trackingSpace_), "xrCreateReferenceSpace(LOCAL)"))
        return fail("the runtime has no LOCAL space");
    // VIEW follows the head, so locating viewSpace_ in trackingSpace_ gives the head's pose.
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
    space.poseInReferenceSpace = {{0, 0, 0, 1}, {0, 0, 0}};
    if (!check(xrCreateReferenceSpace(session_, &space, &viewSpace_), "xrCreateReferenceSpace(VIEW)"))
        return fail("the runtime has no VIEW space");
    return true;
}

VrSession::~VrSession() {
    if (running_) {
        // Leaving mid-session: the runtime should stop us, but the app is going either way.
        xrRequestExitSession(session_);
        xrEndSession(session_);
    }
    close();
    // The instance goes last, because the session and spaces closed above are its children.
    if (instance_) xrDestroyInstance(instance_);
}

// Spaces go before the session that owns them. Clearing the handles makes a second call harmless,
// which happens when the session ended in pollEvents and the destructor follows. The instance
// stays, so events can still be polled.
void VrSession::close() {
    if (viewSpace_) xrDestroySpace(viewSpace_);
    if (trackingSpace_) xrDestroySpace(trackingSpace_);
    if (session_) xrDestroySession(session_);
    viewSpace_ = trackingSpace_ = XR_NULL_HANDLE;
    session_ = XR_NULL_HANDLE;
    running_ = false;
}

void VrSession::enter(XrSessionState state) {
    state_ = state;
    stateLog_.push_back(state);
    Debug::Log(std::string("OpenXR session ") + stateName(state));
}

// Drains the whole queue, so several state changes may be handled in one call. Session state moves
// only here, which means it has to be called regularly, also while no frames are running.
void VrSession::pollEvents() {
    if (!instance_) return;
    XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
    while (xrPollEvent(instance_, &event) == XR_SUCCESS) {
        switch (event.type) {
            case XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED: {
                const auto& changed = reinterpret_cast<const XrEventDataSessionStateChanged&>(event);
                // Events of another session, or after the end, change no state; the break leaves
                // only the switch, so listeners still receive them.
                if (changed.session != session_ || over_) break;
                enter(changed.state);
                if (changed.state == XR_SESSION_STATE_READY && !running_) {
                    XrSessionBeginInfo begin{XR_TYPE_SESSION_BEGIN_INFO};
                    begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
                    // running_ follows the result, so a refused begin does not start the frame
                    // loop.
                    running_ = check(xrBeginSession(session_, &begin), "xrBeginSession");
                } else if (changed.state == XR_SESSION_STATE_STOPPING && running_) {
                    check(xrEndSession(session_), "xrEndSession");
                    // Cleared whatever xrEndSession returned: no frames may follow STOPPING.
                    running_ = false;
                } else if (changed.state == XR_SESSION_STATE_EXITING ||
                           changed.state == XR_SESSION_STATE_LOSS_PENDING) {
                    lost_ = changed.state == XR_SESSION_STATE_LOSS_PENDING;
                    over_ = true;
                    if (lost_) Debug::Log("OpenXR: the session was lost");
                    // Listeners hear of the end while the session handle is still valid, and so
                    // can release what they made from it. The continue below then skips the common
                    // raise, which would deliver the event twice.
                    onEvent_.raise(event);
                    close();
                    event = XrEventDataBuffer{XR_TYPE_EVENT_DATA_BUFFER};
                    continue;
                }
                break;
            }
            case XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING:
                Debug::Log("OpenXR: the runtime is going away");
                lost_ = over_ = true;
                close();
                break;
            case XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING: {
                const auto& change = reinterpret_cast<const XrEventDataReferenceSpaceChangePending&>(event);
                // trackingSpace_ is built on LOCAL, so only a change of that space moves the poses
                // the game reads.
                if (change.referenceSpaceType == XR_REFERENCE_SPACE_TYPE_LOCAL) {
                    Debug::Log("OpenXR: recentred");
                    onRecentre_.raise();
                }
                break;
            }
            default:
                break;
        }
        onEvent_.raise(event);
        // xrPollEvent wrote the last event's type into the buffer; it must be the generic type
        // again before the next poll.
        event = XrEventDataBuffer{XR_TYPE_EVENT_DATA_BUFFER};
    }
}

// Only asks. The session keeps running until the runtime answers with STOPPING, which pollEvents
// handles.
void VrSession::requestExit() {
    if (running_) check(xrRequestExitSession(session_), "xrRequestExitSession");
}

// Blocks until the runtime wants the next frame, which paces the loop. On failure timing is left
// untouched. When shouldRender is false the frame must still be begun and ended, just without
// drawing.
bool VrSession::waitFrame(FrameTiming* timing) {
    XrFrameWaitInfo info{XR_TYPE_FRAME_WAIT_INFO};
    XrFrameState state{XR_TYPE_FRAME_STATE};
    if (!check(xrWaitFrame(session_, &info, &state), "xrWaitFrame")) return false;
    timing->predictedDisplayTime = state.predictedDisplayTime;
    timing->predictedDisplayPeriod = state.predictedDisplayPeriod;
    timing->shouldRender = state.shouldRender == XR_TRUE;
    return true;
}

bool VrSession::beginFrame() {
    XrFrameBeginInfo info{XR_TYPE_FRAME_BEGIN_INFO};
    // XR_FRAME_DISCARDED is a success: the previous frame was dropped, this one goes on.
    return check(xrBeginFrame(session_, &info), "xrBeginFrame");
}

// displayTime is the predicted time waitFrame gave for this frame. A layerCount of 0 is allowed
// and shows nothing from the game.
bool VrSession::endFrame(XrTime displayTime, const XrCompositionLayerBaseHeader* const* layers,
                         std::uint32_t layerCount) {
    XrFrameEndInfo info{XR_TYPE_FRAME_END_INFO};
    info.displayTime = displayTime;
    info.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    info.layerCount = layerCount;
    info.layers = layers;
    return check(xrEndFrame(session_, &info), "xrEndFrame");
}

bool VrSession::locateViews(XrTime time, std::vector<XrView>* views) {
    XrViewLocateInfo info{XR_TYPE_VIEW_LOCATE_INFO};
    info.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
    info.displayTime = time;
    info.space = trackingSpace_;
    XrViewState state{XR_TYPE_VIEW_STATE};
    views->assign(views_.size(), XrView{XR_TYPE_VIEW});
    std::uint32_t count = 0;
    if (!check(xrLocateViews(session_, &info, &state, static_cast<std::uint32_t>(views->size()), &count,
                             views->data()),
               "xrLocateViews"))
        return false;
    // Shrinks the list to the views actually written. The result then speaks for orientation
    // alone; the position flag is not looked at.
    views->resize(count);
    return (state.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT) != 0;
}

bool VrSession::locate(XrSpace space, XrTime time, VrPose* pose) const {
    // After close the tracking space is null, so callers get a quiet false instead of a logged
    // error.
    if (!space || !trackingSpace_) return false;
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    if (!check(xrLocateSpace(space, trackingSpace_, time, &location), "xrLocateSpace")) return false;
    if (!(location.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT)) return false;
    const VrPose located = VrConventions::toEngine(location.pose);
    pose->rotation = located.rotation;
    // A device that tracks only rotation reports no valid position. The caller's own position is
    // then kept while the rotation is updated, so pose should hold a sensible position beforehand.
    if (location.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT) pose->position = located.position;
    return true;
}

}  // namespace ringshot
