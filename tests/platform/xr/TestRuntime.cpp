// A small OpenXR runtime for the tests: a simulated headset with two views and a scripted head pose, a
// scripted controller (a 3-DoF remote or a touch pair), OpenGL swapchains on the app's EGL context
// (XR_MNDX_egl_enable), and a record of every submitted frame. The real loader loads it through
// XR_RUNTIME_JSON; the tests script and read it through testRuntimeControl().
//
// It checks what a strict runtime would (call order of the frame calls, released images, the display
// time of a frame) and notes misuse in the record instead of crashing, so tests can assert there was
// none.

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>
#include <openxr/openxr_reflection.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/xr/TestRuntimeControl.h"

// The loader's runtime negotiation interface, as the OpenXR loader documentation describes it (Debian
// ships no header for it).
extern "C" {
// Each structure the loader passes begins with one of these tags. The numbers come from the order
// of the entries (loader info is 1, runtime request is 3) and belong to a binary interface, so
// entries must not be moved or inserted.
enum XrLoaderInterfaceStructs {
    XR_LOADER_INTERFACE_STRUCT_UNINTIALIZED = 0,
    XR_LOADER_INTERFACE_STRUCT_LOADER_INFO,
    XR_LOADER_INTERFACE_STRUCT_API_LAYER_REQUEST,
    XR_LOADER_INTERFACE_STRUCT_RUNTIME_REQUEST,
    XR_LOADER_INTERFACE_STRUCT_API_LAYER_CREATE_INFO,
    XR_LOADER_INTERFACE_STRUCT_API_LAYER_NEXT_INFO,
};
constexpr std::uint32_t XR_LOADER_INFO_STRUCT_VERSION = 1;
constexpr std::uint32_t XR_RUNTIME_INFO_STRUCT_VERSION = 1;
constexpr std::uint32_t XR_CURRENT_LOADER_RUNTIME_VERSION = 1;

// This mirrors the loader's own memory layout. The negotiation function compares structSize with
// sizeof, so adding, removing or reordering a field here makes negotiation fail or reads the wrong
// bytes.
struct XrNegotiateLoaderInfo {
    XrLoaderInterfaceStructs structType;
    std::uint32_t structVersion;
    std::size_t structSize;
    std::uint32_t minInterfaceVersion;
    std::uint32_t maxInterfaceVersion;
    XrVersion minApiVersion;
    XrVersion maxApiVersion;
};

// The loader fills the first three fields to say what it expects; the runtime writes the last
// three, and only once negotiation has succeeded.
struct XrNegotiateRuntimeRequest {
    XrLoaderInterfaceStructs structType;
    std::uint32_t structVersion;
    std::size_t structSize;
    std::uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

// C linkage keeps the symbol name unmangled so it can be looked up by name, and the visibility
// attribute keeps it exported even in a build that hides symbols by default.
__attribute__((visibility("default"))) XrResult xrNegotiateLoaderRuntimeInterface(
    const XrNegotiateLoaderInfo* loaderInfo, XrNegotiateRuntimeRequest* runtimeRequest);
__attribute__((visibility("default"))) ringshot::test::TestRuntimeControl* ringshotTestRuntimeControl();
}

namespace {

using ringshot::test::SubmittedFrame;
using ringshot::test::SubmittedView;
using ringshot::test::TestDevice;
using ringshot::test::TestRuntimeControl;

// The one object shared by the tests and every call below. It is accessed without a lock, and
// scripted values such as the head pose are read at the moment of the call that needs them.
TestRuntimeControl g_control;

// --- pose maths (OpenXR's right-handed frame) ---

XrQuaternionf mul(const XrQuaternionf& a, const XrQuaternionf& b) {
    // Quaternion product in x, y, z, w order. It does not commute: rotating by mul(a, b) applies b
    // first and then a, which is the order compose() relies on.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Computes q * v * conjugate(q). The conjugate equals the inverse only for a unit quaternion, so
// any other length would scale the vector too. For example, 90 degrees about y, (0, 0.7071, 0,
// 0.7071), turns forward (0, 0, -1) into (-1, 0, 0).
XrVector3f rotate(const XrQuaternionf& q, const XrVector3f& v) {
    const XrQuaternionf p{v.x, v.y, v.z, 0};
    const XrQuaternionf c{-q.x, -q.y, -q.z, q.w};
    const XrQuaternionf r = mul(mul(q, p), c);
    return {r.x, r.y, r.z};
}
// The position of b is turned into a's axes before a's position is added. With a at (0, 1.6, 0)
// turned 90 degrees about y, and b at (0, 0, -1), the result lies at (-1, 1.6, 0).
XrPosef compose(const XrPosef& a, const XrPosef& b) {  // b expressed in a
    const XrVector3f t = rotate(a.orientation, b.position);
    return {mul(a.orientation, b.orientation), {a.position.x + t.x, a.position.y + t.y, a.position.z + t.z}};
}
// The position has to be turned by the inverted rotation and then negated; negating it alone is
// right only for an unrotated pose. For a unit quaternion compose(inverse(a), a) gives the
// identity pose.
XrPosef inverse(const XrPosef& a) {
    const XrQuaternionf c{-a.orientation.x, -a.orientation.y, -a.orientation.z, a.orientation.w};
    const XrVector3f t = rotate(c, a.position);
    return {c, {-t.x, -t.y, -t.z}};
}
// The quaternion's w comes last, so the 1 is the fourth number; four zeros would not be a rotation
// at all.
constexpr XrPosef kIdentityPose{{0, 0, 0, 1}, {0, 0, 0}};

// --- objects behind the handles ---

struct Instance;
struct ActionSet;

// An XrAction handle is the address of one of these. The set owns it through a unique_ptr, so the
// address stays put when the set's vector grows, and bindings, spaces and stored values can refer
// to it by pointer.
struct Action {
    ActionSet* set = nullptr;
    std::string name;
    XrActionType type = XR_ACTION_TYPE_BOOLEAN_INPUT;
    std::vector<XrPath> subactionPaths;
};

// An XrActionSet handle is the address of one of these, owned by its instance.
struct ActionSet {
    Instance* instance = nullptr;
    std::string name;
    std::vector<std::unique_ptr<Action>> actions;
    // Set by rtAttachSessionActionSets and never cleared; from then on rtCreateAction refuses to
    // add to the set.
    bool attached = false;
};

// One suggested pairing of an action with a full input path, such as a hand followed by its
// component. The action pointer does not own anything.
struct Binding {
    Action* action = nullptr;
    std::string path;
};

// An XrInstance handle is the address of this object. Deleting it frees its action sets and,
// through them, their actions, so handles to those end with it.
struct Instance {
    std::vector<std::string> paths{""};  // XrPath n is paths[n]; 0 is XR_NULL_PATH
    std::vector<std::unique_ptr<ActionSet>> actionSets;
    std::map<std::string, std::vector<Binding>> suggested;  // by interaction profile
    // rtCreateSession refuses to go on until rtGetOpenGLGraphicsRequirementsKHR has set this.
    bool requirementsAsked = false;
    bool eglEnabled = false;

    // Gives each text one number: a known text returns its old number, a new one is appended.
    // Nothing is ever removed, so a path number stays valid for the instance's life. The first two
    // different paths get 1 and 2, and asking for the first again gives 1.
    XrPath path(const std::string& text) {
        for (std::size_t i = 1; i < paths.size(); ++i)
            if (paths[i] == text) return i;
        paths.push_back(text);
        return paths.size() - 1;
    }
    // An unknown number gives the empty string, just as XR_NULL_PATH does, and callers take an
    // empty hand as "no restriction". The reference points into the vector, which path() may
    // reallocate, so callers that keep the text copy it.
    const std::string& text(XrPath path) const {
        // Static, because a reference to it leaves the function.
        static const std::string empty;
        return path < paths.size() ? paths[path] : empty;
    }
};

// The images are handed out in a ring. The session owns the object, and its address is the
// XrSwapchain handle.
struct Swapchain {
    std::vector<GLuint> textures;
    std::uint32_t width = 0, height = 0;
    std::deque<std::uint32_t> acquired;  // acquired and not yet released, oldest first
    // Refers to the oldest entry of acquired only. Releasing that image clears it, so the next
    // image needs a wait of its own.
    bool waited = false;
    std::uint32_t next = 0;
    std::vector<std::uint32_t> lastReleaseColor;
};

// Describes where a pose comes from rather than holding one; spacePose() works it out anew at each
// query. The action and subaction are read only for the Action kind, and the offset is applied on
// top of whatever the kind supplies.
struct Space {
    enum class Kind { View, Local, Stage, Action } kind = Kind::Local;
    Action* action = nullptr;
    XrPath subaction = XR_NULL_PATH;
    XrPosef offset = kIdentityPose;
};

// One synced state for all action types. Booleans are kept in x as 0 or 1, floats in x, and only
// vectors use y; for a pose action only the active flag is reported.
struct ActionValue {
    float x = 0, y = 0;
    bool active = false;
    bool changed = false;
    XrTime lastChange = 0;
};

// An XrSession handle is the address of this object. It keeps the state machine, the queued
// events, the frame counters and the values from the last action sync.
struct Session {
    Instance* instance = nullptr;
    XrSessionState state = XR_SESSION_STATE_UNKNOWN;
    // True from rtBeginSession to rtEndSession. It is separate from state: a session that is
    // STOPPING is still running until the app ends it.
    bool running = false;
    // Never cleared once set. Calls that check it then return XR_ERROR_SESSION_LOST, so the app
    // can only destroy the session.
    bool lost = false;
    bool attached = false;
    std::deque<XrEventDataBuffer> events;
    // Pose of the LOCAL space in the tracker frame. It starts equal to the stage origin and moves
    // when a test asks for a recentre.
    XrPosef localOrigin = kIdentityPose;
    // Frame counters that keep waited >= begun >= ended. The frame calls find a wrong call order
    // by comparing neighbouring counters.
    std::uint64_t waited = 0, begun = 0, ended = 0;
    XrTime lastPredicted = 0;
    bool lastShouldRender = false;
    // Collects what happens during the current frame (view queries, released images). rtWaitFrame
    // resets it and rtEndFrame copies it into the record.
    SubmittedFrame pending;
    std::vector<Swapchain*> swapchains;
    // Keyed by action and subaction path. The entry under XR_NULL_PATH combines all the hands the
    // action is bound to.
    std::map<std::pair<const Action*, XrPath>, ActionValue> values;
    // Simulated clock in nanoseconds, moved on only by rtWaitFrame, so runs do not depend on real
    // time. It starts at one second because the locate and end-frame calls reject times of zero or
    // less.
    XrTime now = 1000000000;
};

// At most one instance and one session exist at a time; the create calls refuse a second. Calls
// whose handles carry no session, such as those on spaces and swapchains, use these globals to
// find it.
Instance* g_instance = nullptr;
Session* g_session = nullptr;

// Handles are plain object addresses. The cast checks nothing, so a function that must reject a
// foreign handle compares the pointer itself before using it, as rtDestroySwapchain does.
template <class Object, class Handle>
Object* as(Handle handle) {
    return reinterpret_cast<Object*>(handle);
}

// Only records the misuse. Whether the call then goes on or returns an error is up to the caller,
// and both occur below.
void note(const std::string& what) {
    g_control.errors.push_back(what);
}

// The usual two-call pattern of OpenXR: ask for the count, then pass an array. For two items,
// capacity 0 reports 2 and succeeds, capacity 1 reports 2 but fails without copying, and capacity
// 4 copies two and leaves the rest alone.
template <class T>
XrResult fill(std::uint32_t capacity, std::uint32_t* count, T* out, const std::vector<T>& items) {
    if (!count) return XR_ERROR_VALIDATION_FAILURE;
    *count = static_cast<std::uint32_t>(items.size());
    // This must come before the size check: a count query may pass a null array and has to
    // succeed.
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < items.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    std::copy(items.begin(), items.end(), out);
    return XR_SUCCESS;
}

// The terminating zero counts towards the reported size, so "/user" needs a capacity of 6.
XrResult fillString(std::uint32_t capacity, std::uint32_t* count, char* out, const std::string& text) {
    std::vector<char> chars(text.begin(), text.end());
    chars.push_back('\0');
    return fill(capacity, count, out, chars);
}

// --- the simulated devices ---

constexpr const char* kLeft = "/user/hand/left";
constexpr const char* kRight = "/user/hand/right";

// Any path other than the two hands, including the empty one, gives false for every device.
bool deviceHasHand(TestDevice device, const std::string& hand) {
    switch (device) {
        case TestDevice::None:
            return false;
        case TestDevice::RightRemote:
            return hand == kRight;
        case TestDevice::LeftRemote:
            return hand == kLeft;
        case TestDevice::TouchPair:
            return hand == kLeft || hand == kRight;
    }
    return false;
}

// The profiles the device can be driven by, the most specific first; the runtime uses the first one the
// app suggested bindings for.
std::vector<std::string> deviceProfiles(TestDevice device) {
    switch (device) {
        case TestDevice::None:
            return {};
        case TestDevice::RightRemote:
        case TestDevice::LeftRemote:
            return {"/interaction_profiles/oculus/go_controller",
                    "/interaction_profiles/khr/simple_controller"};
        case TestDevice::TouchPair:
            return {"/interaction_profiles/oculus/touch_controller",
                    "/interaction_profiles/khr/simple_controller"};
    }
    return {};
}

// Worked out on each call from the device in g_control, so a device switched by a test counts at
// once. A touch pair for which the app suggested only the simple controller yields the simple
// controller; with no match at all the result is empty, which callers must check before looking up
// bindings.
std::string currentProfile(const Instance& instance) {
    for (const std::string& profile : deviceProfiles(g_control.device))
        if (instance.suggested.count(profile)) return profile;
    return {};
}

// An input the test never set reads as 0. Using find rather than operator[] keeps queries from
// adding entries to the test's map.
float input(const std::string& path) {
    auto it = g_control.inputs.find(path);
    return it == g_control.inputs.end() ? 0.0f : it->second;
}

// The value of a bound input path for an action of the given type.
ActionValue readBinding(const std::string& path, XrActionType type) {
    ActionValue value;
    // The value counts as active whatever its number, because rtSyncActions calls this only for a
    // binding whose hand the device has.
    value.active = true;
    auto ends = [&](const char* suffix) {
        const std::size_t n = std::strlen(suffix);
        return path.size() >= n && path.compare(path.size() - n, n, suffix) == 0;
    };
    // A vector action is bound to the parent path, so a binding ending in "/thumbstick" is read
    // from "/thumbstick/x" and "/thumbstick/y".
    if (type == XR_ACTION_TYPE_VECTOR2F_INPUT) {
        value.x = input(path + "/x");
        value.y = input(path + "/y");
    } else if (ends("/click") || ends("/value") || ends("/touch") || ends("/x") || ends("/y")) {
        value.x = input(path);
    } else {
        // A component-less path: the runtime picks the component (the click, else the value).
        value.x = std::max(input(path + "/click"), input(path + "/value"));
    }
    // The threshold is strict: an analogue trigger at 0.5 is not pressed, one at 0.51 is. Storing
    // exactly 0 or 1 keeps small movements of the trigger from counting as changes of a boolean
    // action.
    if (type == XR_ACTION_TYPE_BOOLEAN_INPUT) value.x = value.x > 0.5f ? 1.0f : 0.0f;
    return value;
}

// Matches whole path segments: the prefix must be followed by a slash.
// "/user/hand/left/input/aim/pose" starts with "/user/hand/left", but "/user/hand/lefty/x" does
// not, and neither does the prefix by itself.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
           text[prefix.size()] == '/';
}

// The tracker-frame pose of an action space's device, if the current profile binds it.
bool actionPose(const Session& session, const Space& space, XrPosef* pose) {
    const std::string profile = currentProfile(*session.instance);
    // Without this, at() below would throw for a profile that has no entry.
    if (profile.empty()) return false;
    const std::string sub = session.instance->text(space.subaction);
    // The first binding that fits wins. With no subaction path both hands are candidates, so the
    // order in which the app suggested its bindings decides between them.
    for (const Binding& binding : session.instance->suggested.at(profile)) {
        if (binding.action != space.action) continue;
        if (!sub.empty() && !startsWith(binding.path, sub)) continue;
        // A binding that is not under the left hand is treated as a right-hand one, and aim holds
        // the left pose at index 0 and the right at 1.
        const bool left = startsWith(binding.path, kLeft);
        if (!deviceHasHand(g_control.device, left ? kLeft : kRight)) continue;
        *pose = g_control.aim[left ? 0 : 1];
        return true;
    }
    return false;
}

// Gives the pose of any space in the common tracker frame, so two spaces can be compared by
// composing one with the inverse of the other. It returns false only for an action space that has
// no usable binding or device at the moment.
bool spacePose(const Session& session, const Space& space, XrPosef* pose, bool* positionTracked) {
    XrPosef base = kIdentityPose;
    *positionTracked = true;
    switch (space.kind) {
        case Space::Kind::View:
            base = g_control.head;
            break;
        case Space::Kind::Local:
            base = session.localOrigin;
            break;
        // The base stays the identity: the stage is the tracker frame itself.
        case Space::Kind::Stage:
            break;
        case Space::Kind::Action:
            if (!actionPose(session, space, &base)) return false;
            // A 3-DoF remote's position is the runtime's arm model: valid, not tracked.
            *positionTracked = g_control.device == TestDevice::TouchPair;
            break;
    }
    *pose = compose(base, space.offset);
    return true;
}

// --- session states and events ---

void pushEvent(Session& session, const XrEventDataBuffer& event) {
    session.events.push_back(event);
}

// The single way to change the session state, so the state, the test's history and the event queue
// always agree. The state changes at once, while the app learns of it only when it polls the
// event.
void enter(Session& session, XrSessionState state) {
    session.state = state;
    g_control.states.push_back(state);
    XrEventDataBuffer buffer{XR_TYPE_EVENT_DATA_BUFFER};
    // The specific event is written over the start of the generic buffer, and its type replaces
    // the buffer's own. The reader looks at type to know which structure to cast back to.
    auto* changed = reinterpret_cast<XrEventDataSessionStateChanged*>(&buffer);
    changed->type = XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED;
    changed->next = nullptr;
    changed->session = reinterpret_cast<XrSession>(&session);
    changed->state = state;
    changed->time = session.now;
    pushEvent(session, buffer);
}

// The event carries no profile; the app is expected to ask again through
// rtGetCurrentInteractionProfile.
void sendProfileChanged(Session& session) {
    XrEventDataBuffer buffer{XR_TYPE_EVENT_DATA_BUFFER};
    auto* changed = reinterpret_cast<XrEventDataInteractionProfileChanged*>(&buffer);
    changed->type = XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED;
    changed->next = nullptr;
    changed->session = reinterpret_cast<XrSession>(&session);
    pushEvent(session, buffer);
}

// Walks down through every state in between, because an app may react to each one. From FOCUSED it
// queues VISIBLE, SYNCHRONIZED and STOPPING; from READY just STOPPING. The session keeps running
// until the app calls rtEndSession.
void stopSession(Session& session) {
    // A second request while already stopping must not queue STOPPING again.
    if (!session.running || session.state == XR_SESSION_STATE_STOPPING) return;
    // These are separate ifs on purpose: enter() updates the state, so the next test sees the new
    // one and the walk continues.
    if (session.state == XR_SESSION_STATE_FOCUSED) enter(session, XR_SESSION_STATE_VISIBLE);
    if (session.state == XR_SESSION_STATE_VISIBLE) enter(session, XR_SESSION_STATE_SYNCHRONIZED);
    enter(session, XR_SESSION_STATE_STOPPING);
}

// Turns the test's requests into state changes and events. It runs from rtPollEvent alone, so a
// request has no effect until the app polls. Each request is cleared when it is taken up, so it
// acts once.
void applyCommands(Session& session) {
    if (g_control.lossRequested && !session.lost) {
        g_control.lossRequested = false;
        session.lost = true;
        enter(session, XR_SESSION_STATE_LOSS_PENDING);
    }
    // Loss comes first and ends the rest: later requests stay untouched in g_control and no
    // further events follow.
    if (session.lost) return;
    if (g_control.stopRequested) {
        g_control.stopRequested = false;
        stopSession(session);
    }
    if (g_control.recentreRequested) {
        g_control.recentreRequested = false;
        // LOCAL moves to the head, turned to its heading about the vertical axis only.
        const XrQuaternionf& q = g_control.head.orientation;
        // Extracts the turn about the vertical axis and drops pitch and roll. For a head turned 90
        // degrees, (0, 0.7071, 0, 0.7071), this is atan2(1, 0), a quarter turn.
        const float yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.x * q.x));
        // A quaternion holds half the angle, hence yaw / 2. The origin takes the head's full
        // position, height included, so a head pose located in LOCAL right after this is at zero.
        session.localOrigin = {{0, std::sin(yaw / 2), 0, std::cos(yaw / 2)}, g_control.head.position};
        XrEventDataBuffer buffer{XR_TYPE_EVENT_DATA_BUFFER};
        auto* change = reinterpret_cast<XrEventDataReferenceSpaceChangePending*>(&buffer);
        change->type = XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING;
        change->next = nullptr;
        change->session = reinterpret_cast<XrSession>(&session);
        change->referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
        change->changeTime = session.now;
        change->poseValid = XR_TRUE;
        change->poseInPreviousSpace = session.localOrigin;
        pushEvent(session, buffer);
    }
    // 0 asks to take the focus away, 1 to give it back, and a negative value means no request.
    if (g_control.focusRequest >= 0 && session.running) {
        if (g_control.focusRequest == 0 && session.state == XR_SESSION_STATE_FOCUSED)
            enter(session, XR_SESSION_STATE_VISIBLE);
        else if (g_control.focusRequest == 1 && session.state == XR_SESSION_STATE_VISIBLE)
            enter(session, XR_SESSION_STATE_FOCUSED);
        // Clears the request once the state agrees with it. A request for focus made while the
        // session is only SYNCHRONIZED stays pending and is met at a later poll, when the session
        // has become VISIBLE.
        if ((g_control.focusRequest == 0) == (session.state != XR_SESSION_STATE_FOCUSED))
            g_control.focusRequest = -1;
    }
    if (g_control.deviceChanged) {
        g_control.deviceChanged = false;
        // Before the action sets are attached there is no profile to report, and attaching sends
        // this event anyway.
        if (session.attached) sendProfileChanged(session);
    }
}

// --- instance ---

XrResult XRAPI_CALL rtEnumerateInstanceExtensionProperties(const char* layerName, std::uint32_t capacity,
                                                           std::uint32_t* count,
                                                           XrExtensionProperties* properties) {
    if (layerName) return XR_ERROR_API_LAYER_NOT_PRESENT;
    // fill() copies whole structures over the caller's array, type field included, so the type has
    // to be set here.
    std::vector<XrExtensionProperties> list(2, XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES});
    std::snprintf(list[0].extensionName, sizeof list[0].extensionName, "%s",
                  XR_KHR_OPENGL_ENABLE_EXTENSION_NAME);
    list[0].extensionVersion = XR_KHR_opengl_enable_SPEC_VERSION;
    std::snprintf(list[1].extensionName, sizeof list[1].extensionName, "%s",
                  XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
    list[1].extensionVersion = XR_MNDX_egl_enable_SPEC_VERSION;
    return fill(capacity, count, properties, list);
}

// Builds the instance fully before publishing it in g_instance, so a refused extension leaves no
// trace in the globals or the counters.
XrResult XRAPI_CALL rtCreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
    if (!info || info->type != XR_TYPE_INSTANCE_CREATE_INFO || !instance) return XR_ERROR_VALIDATION_FAILURE;
    if (g_instance) return XR_ERROR_LIMIT_REACHED;
    auto* made = new Instance;
    for (std::uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
        const std::string name = info->enabledExtensionNames[i];
        if (name == XR_MNDX_EGL_ENABLE_EXTENSION_NAME)
            made->eglEnabled = true;
        else if (name != XR_KHR_OPENGL_ENABLE_EXTENSION_NAME) {
            // The instance is not yet owned by anything, so it has to be freed on this path.
            delete made;
            return XR_ERROR_EXTENSION_NOT_PRESENT;
        }
    }
    g_instance = made;
    // This count only grows, while the live count drops again in rtDestroyInstance; comparing them
    // shows whether an app recreated or left behind an instance.
    ++g_control.instancesCreated;
    ++g_control.liveInstances;
    *instance = reinterpret_cast<XrInstance>(made);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtDestroyInstance(XrInstance instance) {
    // The second test matters for a null handle: with no instance alive it would equal g_instance.
    if (as<Instance>(instance) != g_instance || !g_instance) return XR_ERROR_HANDLE_INVALID;
    if (g_session) note("instance destroyed while its session lives");
    delete g_instance;
    g_instance = nullptr;
    --g_control.liveInstances;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtGetInstanceProperties(XrInstance, XrInstanceProperties* properties) {
    properties->runtimeVersion = XR_MAKE_VERSION(0, 1, 0);
    std::snprintf(properties->runtimeName, sizeof properties->runtimeName, "Ringshot test runtime");
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtResultToString(XrInstance, XrResult value, char buffer[XR_MAX_RESULT_STRING_SIZE]) {
// The OpenXR reflection header calls this macro once per result code, with its name and number.
// The switch below therefore covers the codes of the installed header without a list kept by hand.
#define RINGSHOT_RESULT_CASE(name, number)                             \
    case number:                                                       \
        std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "%s", #name); \
        return XR_SUCCESS;
    switch (static_cast<int>(value)) { XR_LIST_ENUM_XrResult(RINGSHOT_RESULT_CASE) default : break; }
#undef RINGSHOT_RESULT_CASE
    // Reached for a number the header does not know; -9999 gives "XR_UNKNOWN_RESULT_-9999".
    std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_UNKNOWN_RESULT_%d", static_cast<int>(value));
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtStructureTypeToString(XrInstance, XrStructureType value,
                                            char buffer[XR_MAX_STRUCTURE_NAME_SIZE]) {
    // Gives the number rather than the name: type 3 becomes "XR_STRUCTURE_TYPE_3".
    std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "XR_STRUCTURE_TYPE_%d", static_cast<int>(value));
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtGetSystem(XrInstance, const XrSystemGetInfo* info, XrSystemId* system) {
    if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY) return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
    // Unavailable, unlike unsupported, tells the app that the headset may appear later, so a test
    // can start without one and switch it on. On success the system id is 1, the only id that the
    // properties and session calls accept.
    if (!g_control.headsetAvailable) return XR_ERROR_FORM_FACTOR_UNAVAILABLE;
    *system = 1;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtGetSystemProperties(XrInstance, XrSystemId system, XrSystemProperties* properties) {
    if (system != 1) return XR_ERROR_SYSTEM_INVALID;
    properties->systemId = 1;
    properties->vendorId = 0;
    std::snprintf(properties->systemName, sizeof properties->systemName, "Ringshot test headset");
    properties->graphicsProperties = {4096, 4096, 1};
    properties->trackingProperties = {XR_TRUE, XR_TRUE};
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtEnumerateViewConfigurations(XrInstance, XrSystemId, std::uint32_t capacity,
                                                  std::uint32_t* count, XrViewConfigurationType* types) {
    return fill(capacity, count, types,
                std::vector<XrViewConfigurationType>{XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO});
}

XrResult XRAPI_CALL rtGetViewConfigurationProperties(XrInstance, XrSystemId, XrViewConfigurationType type,
                                                     XrViewConfigurationProperties* properties) {
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    properties->viewConfigurationType = type;
    properties->fovMutable = XR_FALSE;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtEnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType type,
                                                      std::uint32_t capacity, std::uint32_t* count,
                                                      XrViewConfigurationView* views) {
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    // Both views get the same size, read from g_control at this call, so a test has to set the
    // size before the app asks.
    XrViewConfigurationView view{XR_TYPE_VIEW_CONFIGURATION_VIEW};
    view.recommendedImageRectWidth = g_control.viewWidth;
    view.recommendedImageRectHeight = g_control.viewHeight;
    view.maxImageRectWidth = view.maxImageRectHeight = 4096;
    view.recommendedSwapchainSampleCount = view.maxSwapchainSampleCount = 1;
    return fill(capacity, count, views, std::vector<XrViewConfigurationView>(2, view));
}

XrResult XRAPI_CALL rtEnumerateEnvironmentBlendModes(XrInstance, XrSystemId, XrViewConfigurationType,
                                                     std::uint32_t capacity, std::uint32_t* count,
                                                     XrEnvironmentBlendMode* modes) {
    return fill(capacity, count, modes,
                std::vector<XrEnvironmentBlendMode>{XR_ENVIRONMENT_BLEND_MODE_OPAQUE});
}

XrResult XRAPI_CALL rtGetOpenGLGraphicsRequirementsKHR(XrInstance instance, XrSystemId,
                                                       XrGraphicsRequirementsOpenGLKHR* requirements) {
    // Remembered because the specification demands this call before a session is created;
    // rtCreateSession checks it.
    as<Instance>(instance)->requirementsAsked = true;
    requirements->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
    requirements->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtStringToPath(XrInstance instance, const char* text, XrPath* path) {
    // Only the leading slash is checked. Any such text gets a number, whether or not a device has
    // that path.
    if (!text || text[0] != '/') return XR_ERROR_PATH_FORMAT_INVALID;
    *path = as<Instance>(instance)->path(text);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtPathToString(XrInstance instance, XrPath path, std::uint32_t capacity,
                                   std::uint32_t* count, char* buffer) {
    const Instance* self = as<Instance>(instance);
    // Number 0 is refused although the table has an entry for it, since XR_NULL_PATH has no text.
    if (path == XR_NULL_PATH || path >= self->paths.size()) return XR_ERROR_PATH_INVALID;
    return fillString(capacity, count, buffer, self->text(path));
}

// Delivers one event per call, oldest first. Events exist only within a session, so without one
// there is nothing to report.
XrResult XRAPI_CALL rtPollEvent(XrInstance, XrEventDataBuffer* event) {
    if (!g_session) return XR_EVENT_UNAVAILABLE;
    // Done before looking at the queue, so a request the test has just made is answered by this
    // very poll.
    applyCommands(*g_session);
    if (g_session->events.empty()) return XR_EVENT_UNAVAILABLE;
    *event = g_session->events.front();
    g_session->events.pop_front();
    return XR_SUCCESS;
}

// --- session ---

XrResult XRAPI_CALL rtCreateSession(XrInstance instance, const XrSessionCreateInfo* info,
                                    XrSession* session) {
    Instance* self = as<Instance>(instance);
    if (g_session) return XR_ERROR_LIMIT_REACHED;
    // The order of these checks decides which error an app with several mistakes gets to see.
    if (!self->requirementsAsked) return XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING;
    if (info->systemId != 1) return XR_ERROR_SYSTEM_INVALID;
    // Only the first structure of the next chain is examined, so the EGL binding must be the head
    // of the chain. A null chain passes the cast and is refused below.
    const auto* binding = static_cast<const XrGraphicsBindingEGLMNDX*>(info->next);
    if (!self->eglEnabled || !binding || binding->type != XR_TYPE_GRAPHICS_BINDING_EGL_MNDX)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    if (!binding->display || !binding->context || !binding->getProcAddress)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    // The swapchain calls issue OpenGL commands on whatever context is current. A wrong context is
    // noted, but the session is still created.
    if (eglGetCurrentContext() != binding->context)
        note("the bound EGL context is not current at xrCreateSession");
    auto* made = new Session;
    made->instance = self;
    g_session = made;
    ++g_control.sessionsCreated;
    ++g_control.liveSessions;
    *session = reinterpret_cast<XrSession>(made);
    // Both events are queued at once and the state is already READY on return. The app polls IDLE
    // first, then READY.
    enter(*made, XR_SESSION_STATE_IDLE);
    enter(*made, XR_SESSION_STATE_READY);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtDestroySession(XrSession session) {
    Session* self = as<Session>(session);
    if (self != g_session || !self) return XR_ERROR_HANDLE_INVALID;
    // A lost session is exempt, because rtEndSession refuses it and the app has no other way out.
    if (self->running && !self->lost) note("session destroyed while running (xrEndSession missing)");
    // The session owns its swapchains, so those the app did not destroy go here. Deleting the
    // textures needs the context they were made on to be current.
    for (Swapchain* swapchain : self->swapchains) {
        glDeleteTextures(static_cast<GLsizei>(swapchain->textures.size()), swapchain->textures.data());
        delete swapchain;
    }
    delete self;
    g_session = nullptr;
    --g_control.liveSessions;
    return XR_SUCCESS;
}

// The state remains READY afterwards; the first completed frame moves it on to SYNCHRONIZED.
XrResult XRAPI_CALL rtBeginSession(XrSession session, const XrSessionBeginInfo* info) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (self->running) return XR_ERROR_SESSION_RUNNING;
    if (self->state != XR_SESSION_STATE_READY) return XR_ERROR_SESSION_NOT_READY;
    if (info->primaryViewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    self->running = true;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtEndSession(XrSession session) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (!self->running) return XR_ERROR_SESSION_NOT_RUNNING;
    // The app may end the session only after STOPPING. To leave by its own wish it calls
    // rtRequestExitSession first, which brings that state about.
    if (self->state != XR_SESSION_STATE_STOPPING) return XR_ERROR_SESSION_NOT_STOPPING;
    self->running = false;
    // Nothing leads from here back to READY, so a session that has ended can only be destroyed and
    // replaced by a new one.
    enter(*self, XR_SESSION_STATE_IDLE);
    enter(*self, XR_SESSION_STATE_EXITING);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtRequestExitSession(XrSession session) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (!self->running) return XR_ERROR_SESSION_NOT_RUNNING;
    // Takes the same route as a stop requested by a test, but at once instead of at the next poll.
    stopSession(*self);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtEnumerateReferenceSpaces(XrSession, std::uint32_t capacity, std::uint32_t* count,
                                               XrReferenceSpaceType* spaces) {
    return fill(capacity, count, spaces,
                std::vector<XrReferenceSpaceType>{XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                                                  XR_REFERENCE_SPACE_TYPE_STAGE});
}

XrResult XRAPI_CALL rtCreateReferenceSpace(XrSession session, const XrReferenceSpaceCreateInfo* info,
                                           XrSpace* space) {
    if (as<Session>(session)->lost) return XR_ERROR_SESSION_LOST;
    auto* made = new Space;
    switch (info->referenceSpaceType) {
        case XR_REFERENCE_SPACE_TYPE_VIEW:
            made->kind = Space::Kind::View;
            break;
        case XR_REFERENCE_SPACE_TYPE_LOCAL:
            made->kind = Space::Kind::Local;
            break;
        case XR_REFERENCE_SPACE_TYPE_STAGE:
            made->kind = Space::Kind::Stage;
            break;
        default:
            // The object is not yet published as a handle, so it is freed here.
            delete made;
            return XR_ERROR_REFERENCE_SPACE_UNSUPPORTED;
    }
    made->offset = info->poseInReferenceSpace;
    *space = reinterpret_cast<XrSpace>(made);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtGetReferenceSpaceBoundsRect(XrSession, XrReferenceSpaceType, XrExtent2Df* bounds) {
    *bounds = {0, 0};
    // This is a success code, not an error: the app gets a zero rectangle and has to do without a
    // play area.
    return XR_SPACE_BOUNDS_UNAVAILABLE;
}

XrResult XRAPI_CALL rtCreateActionSpace(XrSession session, const XrActionSpaceCreateInfo* info,
                                        XrSpace* space) {
    if (as<Session>(session)->lost) return XR_ERROR_SESSION_LOST;
    Action* action = as<Action>(info->action);
    // Only a pose action can place a space; other types have no pose to follow.
    if (action->type != XR_ACTION_TYPE_POSE_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
    auto* made = new Space;
    made->kind = Space::Kind::Action;
    made->action = action;
    // May be XR_NULL_PATH, in which case actionPose() accepts a binding of either hand.
    made->subaction = info->subactionPath;
    made->offset = info->poseInActionSpace;
    *space = reinterpret_cast<XrSpace>(made);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtDestroySpace(XrSpace space) {
    delete as<Space>(space);
    return XR_SUCCESS;
}

// Takes both poses in the tracker frame and expresses one in the other. The time is checked but
// does not change the result: the current scripted pose is used, without prediction.
XrResult XRAPI_CALL rtLocateSpace(XrSpace space, XrSpace baseSpace, XrTime time, XrSpaceLocation* location) {
    if (!g_session) return XR_ERROR_HANDLE_INVALID;
    if (g_session->lost) return XR_ERROR_SESSION_LOST;
    if (time <= 0) return XR_ERROR_TIME_INVALID;
    XrPosef pose{}, base{};
    bool tracked = true, baseTracked = true;
    // Cleared first, because a space without a pose still returns success. The zero flags are how
    // the app learns that the pose must not be used.
    location->locationFlags = 0;
    if (!spacePose(*g_session, *as<Space>(space), &pose, &tracked) ||
        !spacePose(*g_session, *as<Space>(baseSpace), &base, &baseTracked))
        return XR_SUCCESS;
    // A space at (0, 1.6, -2) seen from an unrotated base at (0, 1.6, 0) is located at (0, 0, -2).
    location->pose = compose(inverse(base), pose);
    location->locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                              XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
    // The result is only as good as its weaker part: if either space has an estimated position, as
    // with a 3-DoF remote, the position is valid but not tracked.
    if (tracked && baseTracked) location->locationFlags |= XR_SPACE_LOCATION_POSITION_TRACKED_BIT;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtLocateViews(XrSession session, const XrViewLocateInfo* info, XrViewState* state,
                                  std::uint32_t capacity, std::uint32_t* count, XrView* views) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (info->displayTime <= 0) return XR_ERROR_TIME_INVALID;
    if (info->viewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    *count = 2;
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
    // Recorded after the capacity checks, so a mere count query leaves no entry. Tests can compare
    // these times with the frame's predicted time.
    self->pending.locateTimes.push_back(info->displayTime);
    XrPosef base{};
    bool tracked = true;
    spacePose(*self, *as<Space>(info->space), &base, &tracked);
    // The scripted angle is the full field of view, and dividing by 360 rather than 180 halves it
    // while converting to radians. 90 degrees gives a tangent of 1 and so an angle of 0.785, that
    // is 45 degrees to each side.
    const float half = std::tan(g_control.fovDegrees * 3.14159265f / 360.0f);
    const float angle = std::atan(half);
    for (int eye = 0; eye < 2; ++eye) {
        // Each eye sits half the eye distance from the head's centre along the head's own x axis:
        // with 0.064 m the left is at -0.032 and the right at +0.032.
        const XrPosef offset{{0, 0, 0, 1}, {(eye == 0 ? -0.5f : 0.5f) * g_control.ipd, 0, 0}};
        // Read from right to left: the eye in the head, the head in the tracker frame, then that
        // in the requested space.
        views[eye].pose = compose(inverse(base), compose(g_control.head, offset));
        // The order is left, right, up, down; left and down are negative.
        views[eye].fov = {-angle, angle, angle, -angle};
    }
    state->viewStateFlags = XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT |
                            XR_VIEW_STATE_POSITION_TRACKED_BIT | XR_VIEW_STATE_ORIENTATION_TRACKED_BIT;
    return XR_SUCCESS;
}

// --- swapchains ---

XrResult XRAPI_CALL rtEnumerateSwapchainFormats(XrSession, std::uint32_t capacity, std::uint32_t* count,
                                                std::int64_t* formats) {
    return fill(capacity, count, formats,
                std::vector<std::int64_t>{GL_SRGB8_ALPHA8, GL_RGBA8, GL_DEPTH_COMPONENT24});
}

XrResult XRAPI_CALL rtCreateSwapchain(XrSession session, const XrSwapchainCreateInfo* info,
                                      XrSwapchain* swapchain) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (info->format != GL_SRGB8_ALPHA8 && info->format != GL_RGBA8)
        return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
    // The storage below is a plain 2D texture with one level, so arrays and mip chains are refused
    // here.
    if (info->width == 0 || info->height == 0 || info->arraySize != 1 || info->mipCount != 1)
        return XR_ERROR_VALIDATION_FAILURE;
    auto* made = new Swapchain;
    made->width = info->width;
    made->height = info->height;
    // Three images let the app hold several at once; rtAcquireSwapchainImage takes its limit from
    // this size.
    made->textures.resize(3);
    glGenTextures(3, made->textures.data());
    for (GLuint texture : made->textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // Allocates storage without contents; the pixels are undefined until the app draws.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->format), static_cast<GLsizei>(info->width),
                     static_cast<GLsizei>(info->height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    self->swapchains.push_back(made);
    *swapchain = reinterpret_cast<XrSwapchain>(made);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtDestroySwapchain(XrSwapchain swapchain) {
    Swapchain* self = as<Swapchain>(swapchain);
    if (!g_session) return XR_ERROR_HANDLE_INVALID;
    auto& list = g_session->swapchains;
    auto it = std::find(list.begin(), list.end(), self);
    // The pointer is looked up in the session's list before it is used, so destroying the same
    // swapchain twice gives an error rather than a second delete.
    if (it == list.end()) return XR_ERROR_HANDLE_INVALID;
    glDeleteTextures(static_cast<GLsizei>(self->textures.size()), self->textures.data());
    list.erase(it);
    delete self;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtEnumerateSwapchainImages(XrSwapchain swapchain, std::uint32_t capacity,
                                               std::uint32_t* count, XrSwapchainImageBaseHeader* images) {
    Swapchain* self = as<Swapchain>(swapchain);
    *count = static_cast<std::uint32_t>(self->textures.size());
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < self->textures.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    // The caller's array consists of the OpenGL structure, which is larger than the base header.
    // Indexing through the base type would step by the wrong size.
    auto* gl = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(images);
    for (std::size_t i = 0; i < self->textures.size(); ++i) {
        // The app must set the type of each element beforehand. A wrong one stops the loop, with
        // the earlier elements already filled.
        if (gl[i].type != XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR) return XR_ERROR_VALIDATION_FAILURE;
        gl[i].image = self->textures[i];
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtAcquireSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo*,
                                            std::uint32_t* index) {
    Swapchain* self = as<Swapchain>(swapchain);
    if (g_session && g_session->lost) return XR_ERROR_SESSION_LOST;
    // Fails when the app already holds all the images, so an image is never handed out twice at
    // the same time.
    if (self->acquired.size() >= self->textures.size()) return XR_ERROR_CALL_ORDER_INVALID;
    *index = self->next;
    self->acquired.push_back(self->next);
    // Images come round in the fixed order 0, 1, 2, 0, and so on, whatever the app does with them.
    self->next = (self->next + 1) % static_cast<std::uint32_t>(self->textures.size());
    return XR_SUCCESS;
}

// Never blocks. It marks the oldest acquired image as ready, and a second wait before that image
// is released is an order error.
XrResult XRAPI_CALL rtWaitSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageWaitInfo*) {
    Swapchain* self = as<Swapchain>(swapchain);
    if (g_session && g_session->lost) return XR_ERROR_SESSION_LOST;
    if (self->acquired.empty() || self->waited) return XR_ERROR_CALL_ORDER_INVALID;
    self->waited = true;
    return XR_SUCCESS;
}

// Reads the single middle pixel of a texture through a temporary framebuffer, since a texture
// cannot be read by glReadPixels directly. The app's read framebuffer is saved first and bound
// again afterwards.
std::uint32_t centreColor(GLuint texture, std::uint32_t width, std::uint32_t height) {
    GLint readBinding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(width / 2), static_cast<GLint>(height / 2), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    glDeleteFramebuffers(1, &framebuffer);
    // Packs the colour as 0xRRGGBBAA: red 255, green 128, blue 0, alpha 255 gives 0xFF8000FF. The
    // bytes are widened to unsigned before the shift, because a plain byte becomes a signed int
    // and shifting it by 24 could overflow.
    return std::uint32_t{rgba[0]} << 24 | std::uint32_t{rgba[1]} << 16 | std::uint32_t{rgba[2]} << 8 |
           rgba[3];
}

XrResult XRAPI_CALL rtReleaseSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo*) {
    Swapchain* self = as<Swapchain>(swapchain);
    if (g_session && g_session->lost) return XR_ERROR_SESSION_LOST;
    if (self->acquired.empty() || !self->waited) return XR_ERROR_CALL_ORDER_INVALID;
    // Images are released in the order they were acquired, not by the app's choice; the call has
    // no index to say otherwise.
    const std::uint32_t index = self->acquired.front();
    self->acquired.pop_front();
    self->waited = false;
    if (g_session) {
        g_session->pending.imagesRendered.push_back(index);
        // Optional because reading a pixel back makes the CPU wait for the GPU. Release is the
        // right moment: the app has finished drawing and the image has not been handed out again.
        if (g_control.readImageCentres)
            g_session->pending.centreColors.push_back(
                centreColor(self->textures[index], self->width, self->height));
    }
    return XR_SUCCESS;
}

// --- frames ---

XrResult XRAPI_CALL rtWaitFrame(XrSession session, const XrFrameWaitInfo*, XrFrameState* state) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (!self->running) return XR_ERROR_SESSION_NOT_RUNNING;
    // Noted only; the call still counts, and the next rtBeginFrame catches up with both waits.
    if (self->waited > self->begun) note("xrWaitFrame called twice without xrBeginFrame");
    ++self->waited;
    self->now += g_control.period;
    // The display time lies two periods ahead of the clock. With a period of 10 ms the first frame
    // has the clock at 1.010 s and a prediction of 1.030 s.
    self->lastPredicted = self->now + 2 * g_control.period;
    self->lastShouldRender =
        self->state == XR_SESSION_STATE_VISIBLE || self->state == XR_SESSION_STATE_FOCUSED;
    state->predictedDisplayTime = self->lastPredicted;
    state->predictedDisplayPeriod = g_control.period;
    state->shouldRender = self->lastShouldRender ? XR_TRUE : XR_FALSE;
    // Drops whatever was recorded since the last wait. View queries and image releases therefore
    // appear in a frame's record only if they happen between its rtWaitFrame and its rtEndFrame.
    self->pending = SubmittedFrame{};
    // Numbering starts at 1, since the counter has already been raised.
    self->pending.index = self->waited;
    self->pending.predictedTime = self->lastPredicted;
    self->pending.shouldRender = self->lastShouldRender;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtBeginFrame(XrSession session, const XrFrameBeginInfo*) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (!self->running) return XR_ERROR_SESSION_NOT_RUNNING;
    if (self->begun >= self->waited) {
        note("xrBeginFrame without xrWaitFrame");
        return XR_ERROR_CALL_ORDER_INVALID;
    }
    // The previous frame was begun but never ended. With two waits, one begin and no end so far,
    // this begin returns XR_FRAME_DISCARDED, which is a success code: the new frame is valid.
    const bool discarded = self->begun > self->ended;
    // Set to the wait count rather than raised by one, so that a skipped begin does not leave the
    // counters apart for good.
    self->begun = self->waited;
    return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

XrResult XRAPI_CALL rtEndFrame(XrSession session, const XrFrameEndInfo* info) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (!self->running) return XR_ERROR_SESSION_NOT_RUNNING;
    // Covers both a missing begin and a second end for the same frame.
    if (self->ended >= self->begun) {
        note("xrEndFrame without xrBeginFrame");
        return XR_ERROR_CALL_ORDER_INVALID;
    }
    if (info->displayTime <= 0) return XR_ERROR_TIME_INVALID;
    if (info->environmentBlendMode != XR_ENVIRONMENT_BLEND_MODE_OPAQUE)
        return XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED;
    // A wrong time is noted but the frame is still recorded with the time the app gave, so a test
    // can look at both values.
    if (info->displayTime != self->lastPredicted) note("xrEndFrame display time is not the predicted one");
    SubmittedFrame frame = self->pending;
    frame.displayTime = info->displayTime;
    frame.layerCount = info->layerCount;
    for (std::uint32_t i = 0; i < info->layerCount; ++i) {
        const XrCompositionLayerBaseHeader* layer = info->layers[i];
        if (!layer || layer->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION) {
            note("a layer that is not a projection layer");
            // The layer leaves no views in the record, but layerCount still includes it.
            continue;
        }
        const auto* projection = reinterpret_cast<const XrCompositionLayerProjection*>(layer);
        if (projection->viewCount != 2) note("a projection layer without exactly two views");
        for (std::uint32_t v = 0; v < projection->viewCount; ++v) {
            const XrCompositionLayerProjectionView& view = projection->views[v];
            Swapchain* swapchain = as<Swapchain>(view.subImage.swapchain);
            // The compositor may use only released images, so each acquired image has to be
            // released before its swapchain is submitted.
            if (!swapchain->acquired.empty()) note("a submitted swapchain still has an image acquired");
            frame.views.push_back({view.pose, view.fov, view.subImage.swapchain,
                                   view.subImage.imageArrayIndex, view.subImage.imageRect});
        }
    }
    if (!self->lastShouldRender && info->layerCount > 0)
        note("layers submitted in a frame that should not render");
    self->ended = self->begun;
    // Added before the state changes below, which count it. Starting from an empty list, frame 1
    // leads to SYNCHRONIZED, frame 2 to VISIBLE and frame 3 to FOCUSED. As rtWaitFrame reads the
    // state earlier, frames 1 and 2 should not render and frame 3 is the first that should.
    g_control.frames.push_back(std::move(frame));
    // The states that come with the first frames.
    if (self->state == XR_SESSION_STATE_READY)
        enter(*self, XR_SESSION_STATE_SYNCHRONIZED);
    else if (self->state == XR_SESSION_STATE_SYNCHRONIZED && !g_control.stopRequested)
        enter(*self, XR_SESSION_STATE_VISIBLE);
    else if (self->state == XR_SESSION_STATE_VISIBLE && g_control.focusRequest != 0 &&
             g_control.frames.size() == 3)
        enter(*self, XR_SESSION_STATE_FOCUSED);
    return XR_SUCCESS;
}

// --- actions ---

XrResult XRAPI_CALL rtCreateActionSet(XrInstance instance, const XrActionSetCreateInfo* info,
                                      XrActionSet* set) {
    // The handle is the address of the heap object, which does not change when the unique_ptr is
    // moved into the instance's list.
    auto made = std::make_unique<ActionSet>();
    made->instance = as<Instance>(instance);
    made->name = info->actionSetName;
    *set = reinterpret_cast<XrActionSet>(made.get());
    as<Instance>(instance)->actionSets.push_back(std::move(made));
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtDestroyActionSet(XrActionSet) {
    return XR_SUCCESS;
}  // freed with the instance

XrResult XRAPI_CALL rtCreateAction(XrActionSet set, const XrActionCreateInfo* info, XrAction* action) {
    ActionSet* self = as<ActionSet>(set);
    // Attached sets are frozen: their actions can no longer grow in number once a session uses
    // them.
    if (self->attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    auto made = std::make_unique<Action>();
    made->set = self;
    made->name = info->actionName;
    made->type = info->actionType;
    made->subactionPaths.assign(info->subactionPaths, info->subactionPaths + info->countSubactionPaths);
    *action = reinterpret_cast<XrAction>(made.get());
    self->actions.push_back(std::move(made));
    return XR_SUCCESS;
}

// The action stays allocated until its instance is destroyed, because bindings, action spaces and
// stored values still hold its address.
XrResult XRAPI_CALL rtDestroyAction(XrAction) {
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtSuggestInteractionProfileBindings(
    XrInstance instance, const XrInteractionProfileSuggestedBinding* suggested) {
    Instance* self = as<Instance>(instance);
    const std::string profile = self->text(suggested->interactionProfile);
    // rfind with position 0 tests for a prefix. An unknown path number reads as empty text and is
    // refused here too.
    if (profile.rfind("/interaction_profiles/", 0) != 0) return XR_ERROR_PATH_UNSUPPORTED;
    // Collected in a local list first, so a bad path part way through leaves the earlier
    // suggestion for this profile in force.
    std::vector<Binding> bindings;
    for (std::uint32_t i = 0; i < suggested->countSuggestedBindings; ++i) {
        const std::string path = self->text(suggested->suggestedBindings[i].binding);
        if (path.rfind("/user/", 0) != 0) return XR_ERROR_PATH_UNSUPPORTED;
        bindings.push_back({as<Action>(suggested->suggestedBindings[i].action), path});
    }
    // Replaces the earlier bindings of this profile rather than adding to them, so an app must
    // suggest all of a profile's bindings in one call.
    self->suggested[profile] = std::move(bindings);
    g_control.suggestedProfiles.push_back(profile);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtAttachSessionActionSets(XrSession session, const XrSessionActionSetsAttachInfo* info) {
    Session* self = as<Session>(session);
    // A session can attach once only, so all its action sets have to be passed together.
    if (self->attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    for (std::uint32_t i = 0; i < info->countActionSets; ++i)
        as<ActionSet>(info->actionSets[i])->attached = true;
    self->attached = true;
    // Queued even without a device, so the app is prompted to ask for the current profile at least
    // once.
    sendProfileChanged(*self);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtGetCurrentInteractionProfile(XrSession session, XrPath topLevelUserPath,
                                                   XrInteractionProfileState* state) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (!self->attached) return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    const std::string hand = self->instance->text(topLevelUserPath);
    // The null path, returned with success, means that nothing drives this hand. With a right-hand
    // remote, asking for the left hand gives exactly that.
    state->interactionProfile = XR_NULL_PATH;
    const std::string profile = currentProfile(*self->instance);
    if (!profile.empty() && deviceHasHand(g_control.device, hand))
        state->interactionProfile = self->instance->path(profile);
    return XR_SUCCESS;
}

// Takes a snapshot of the inputs for every action in the active sets; the state getters read only
// this snapshot. A test that changes an input therefore sees no effect until the next sync.
XrResult XRAPI_CALL rtSyncActions(XrSession session, const XrActionsSyncInfo* info) {
    Session* self = as<Session>(session);
    if (self->lost) return XR_ERROR_SESSION_LOST;
    if (!self->attached) return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    ++g_control.syncCount;
    // Without focus the loops still run but skip the bindings, so each synced action becomes
    // inactive and zero instead of keeping its last value.
    const bool focused = self->state == XR_SESSION_STATE_FOCUSED;
    const std::string profile = currentProfile(*self->instance);
    const std::vector<Binding> none;
    // The empty list stands in when no profile applies, because at() would throw for a missing
    // key.
    const std::vector<Binding>& bindings = profile.empty() ? none : self->instance->suggested.at(profile);
    for (std::uint32_t s = 0; s < info->countActiveActionSets; ++s) {
        const ActionSet* set = as<ActionSet>(info->activeActionSets[s].actionSet);
        for (const auto& action : set->actions) {
            std::vector<XrPath> subs = action->subactionPaths;
            // Besides one entry per declared hand, each action gets a combined one. An action
            // declared for left and right ends up with three entries.
            subs.push_back(XR_NULL_PATH);
            for (XrPath sub : subs) {
                const std::string prefix = self->instance->text(sub);
                ActionValue next;
                if (focused)
                    for (const Binding& binding : bindings) {
                        if (binding.action != action.get()) continue;
                        if (!prefix.empty() && !startsWith(binding.path, prefix)) continue;
                        if (!deviceHasHand(g_control.device,
                                           startsWith(binding.path, kLeft) ? kLeft : kRight))
                            continue;
                        const ActionValue value = readBinding(binding.path, action->type);
                        next.active = true;
                        // When several bindings feed one action, the one pushed furthest wins,
                        // with x and y taken together. A stick at (-0.5, 0.2) sums to 0.7 and
                        // beats one at (0.6, 0). On a tie the earlier binding stays.
                        if (std::fabs(value.x) + std::fabs(value.y) > std::fabs(next.x) + std::fabs(next.y)) {
                            next.x = value.x;
                            next.y = value.y;
                        }
                    }
                // The first sync creates the entry as inactive and zero, which the comparison
                // below relies on.
                ActionValue& slot = self->values[{action.get(), sub}];
                // Both the old and the new state must be active. A button already held when the
                // app gains focus shows as pressed but not as changed, so it does not look like a
                // fresh press.
                next.changed = next.active && slot.active && (next.x != slot.x || next.y != slot.y);
                // Stamped with the predicted time of the latest frame; without a change the old
                // time is kept.
                next.lastChange = next.changed ? self->lastPredicted : slot.lastChange;
                slot = next;
            }
        }
    }
    // Being out of focus is reported with a success code, so code that checks only for failure
    // carries on with inactive actions.
    return focused ? XR_SUCCESS : XR_SESSION_NOT_FOCUSED;
}

// Returns null for a pair that was never synced, such as a hand the action was not declared for.
// The getters then report an inactive zero state instead of an error.
const ActionValue* value(Session* self, const XrActionStateGetInfo* info) {
    auto it = self->values.find({as<Action>(info->action), info->subactionPath});
    return it == self->values.end() ? nullptr : &it->second;
}

XrResult XRAPI_CALL rtGetActionStateBoolean(XrSession session, const XrActionStateGetInfo* info,
                                            XrActionStateBoolean* state) {
    Session* self = as<Session>(session);
    // The stored value has no type of its own, so each getter checks the action's type before
    // reading it.
    if (as<Action>(info->action)->type != XR_ACTION_TYPE_BOOLEAN_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
    const ActionValue* v = value(self, info);
    state->currentState = v && v->x > 0.5f ? XR_TRUE : XR_FALSE;
    state->changedSinceLastSync = v && v->changed ? XR_TRUE : XR_FALSE;
    state->lastChangeTime = v ? v->lastChange : 0;
    state->isActive = v && v->active ? XR_TRUE : XR_FALSE;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtGetActionStateFloat(XrSession session, const XrActionStateGetInfo* info,
                                          XrActionStateFloat* state) {
    Session* self = as<Session>(session);
    if (as<Action>(info->action)->type != XR_ACTION_TYPE_FLOAT_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
    const ActionValue* v = value(self, info);
    state->currentState = v ? v->x : 0.0f;
    state->changedSinceLastSync = v && v->changed ? XR_TRUE : XR_FALSE;
    state->lastChangeTime = v ? v->lastChange : 0;
    state->isActive = v && v->active ? XR_TRUE : XR_FALSE;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL rtGetActionStateVector2f(XrSession session, const XrActionStateGetInfo* info,
                                             XrActionStateVector2f* state) {
    Session* self = as<Session>(session);
    if (as<Action>(info->action)->type != XR_ACTION_TYPE_VECTOR2F_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
    const ActionValue* v = value(self, info);
    // Both axes come from one binding of one sync, so they always belong together.
    state->currentState = {v ? v->x : 0.0f, v ? v->y : 0.0f};
    state->changedSinceLastSync = v && v->changed ? XR_TRUE : XR_FALSE;
    state->lastChangeTime = v ? v->lastChange : 0;
    state->isActive = v && v->active ? XR_TRUE : XR_FALSE;
    return XR_SUCCESS;
}

// Reports only whether the pose is active. The pose itself comes from rtLocateSpace on an action
// space, which does not depend on the last sync or on focus.
XrResult XRAPI_CALL rtGetActionStatePose(XrSession session, const XrActionStateGetInfo* info,
                                         XrActionStatePose* state) {
    Session* self = as<Session>(session);
    if (as<Action>(info->action)->type != XR_ACTION_TYPE_POSE_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
    const ActionValue* v = value(self, info);
    state->isActive = v && v->active ? XR_TRUE : XR_FALSE;
    return XR_SUCCESS;
}

// Accepts the request without any effect or record, so an app that vibrates the controller runs
// undisturbed.
XrResult XRAPI_CALL rtApplyHapticFeedback(XrSession, const XrHapticActionInfo*, const XrHapticBaseHeader*) {
    return XR_SUCCESS;
}
XrResult XRAPI_CALL rtStopHapticFeedback(XrSession, const XrHapticActionInfo*) {
    return XR_SUCCESS;
}

// Declared ahead because the table below contains this function and the function searches the
// table.
XrResult XRAPI_CALL rtGetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function);

struct Entry {
    const char* name;
    PFN_xrVoidFunction function;
};
// Builds the public name and the function from one word, so the two cannot drift apart:
// CreateSession gives "xrCreateSession" and rtCreateSession.
#define RINGSHOT_ENTRY(name) \
    { "xr" #name, reinterpret_cast<PFN_xrVoidFunction>(rt##name) }
// A function can be reached by the loader only through this table, so each new rt function needs a
// line here. The cast drops its signature; the caller casts it back to the type that belongs to
// the name.
const Entry kEntries[] = {
    RINGSHOT_ENTRY(GetInstanceProcAddr),
    RINGSHOT_ENTRY(EnumerateInstanceExtensionProperties),
    RINGSHOT_ENTRY(CreateInstance),
    RINGSHOT_ENTRY(DestroyInstance),
    RINGSHOT_ENTRY(GetInstanceProperties),
    RINGSHOT_ENTRY(ResultToString),
    RINGSHOT_ENTRY(StructureTypeToString),
    RINGSHOT_ENTRY(GetSystem),
    RINGSHOT_ENTRY(GetSystemProperties),
    RINGSHOT_ENTRY(EnumerateViewConfigurations),
    RINGSHOT_ENTRY(GetViewConfigurationProperties),
    RINGSHOT_ENTRY(EnumerateViewConfigurationViews),
    RINGSHOT_ENTRY(EnumerateEnvironmentBlendModes),
    RINGSHOT_ENTRY(GetOpenGLGraphicsRequirementsKHR),
    RINGSHOT_ENTRY(StringToPath),
    RINGSHOT_ENTRY(PathToString),
    RINGSHOT_ENTRY(PollEvent),
    RINGSHOT_ENTRY(CreateSession),
    RINGSHOT_ENTRY(DestroySession),
    RINGSHOT_ENTRY(BeginSession),
    RINGSHOT_ENTRY(EndSession),
    RINGSHOT_ENTRY(RequestExitSession),
    RINGSHOT_ENTRY(EnumerateReferenceSpaces),
    RINGSHOT_ENTRY(CreateReferenceSpace),
    RINGSHOT_ENTRY(GetReferenceSpaceBoundsRect),
    RINGSHOT_ENTRY(CreateActionSpace),
    RINGSHOT_ENTRY(DestroySpace),
    RINGSHOT_ENTRY(LocateSpace),
    RINGSHOT_ENTRY(LocateViews),
    RINGSHOT_ENTRY(EnumerateSwapchainFormats),
    RINGSHOT_ENTRY(CreateSwapchain),
    RINGSHOT_ENTRY(DestroySwapchain),
    RINGSHOT_ENTRY(EnumerateSwapchainImages),
    RINGSHOT_ENTRY(AcquireSwapchainImage),
    RINGSHOT_ENTRY(WaitSwapchainImage),
    RINGSHOT_ENTRY(ReleaseSwapchainImage),
    RINGSHOT_ENTRY(WaitFrame),
    RINGSHOT_ENTRY(BeginFrame),
    RINGSHOT_ENTRY(EndFrame),
    RINGSHOT_ENTRY(CreateActionSet),
    RINGSHOT_ENTRY(DestroyActionSet),
    RINGSHOT_ENTRY(CreateAction),
    RINGSHOT_ENTRY(DestroyAction),
    RINGSHOT_ENTRY(SuggestInteractionProfileBindings),
    RINGSHOT_ENTRY(AttachSessionActionSets),
    RINGSHOT_ENTRY(GetCurrentInteractionProfile),
    RINGSHOT_ENTRY(SyncActions),
    RINGSHOT_ENTRY(GetActionStateBoolean),
    RINGSHOT_ENTRY(GetActionStateFloat),
    RINGSHOT_ENTRY(GetActionStateVector2f),
    RINGSHOT_ENTRY(GetActionStatePose),
    RINGSHOT_ENTRY(ApplyHapticFeedback),
    RINGSHOT_ENTRY(StopHapticFeedback),
};
#undef RINGSHOT_ENTRY

// A plain search by exact name. It ignores the instance, so the functions needed before an
// instance exists are found in the same way.
XrResult XRAPI_CALL rtGetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
    for (const Entry& entry : kEntries)
        if (std::strcmp(entry.name, name) == 0) {
            *function = entry.function;
            return XR_SUCCESS;
        }
    *function = nullptr;
    // The pointer is set to null as well, so a caller that tests only the pointer also sees that
    // the function is absent.
    return XR_ERROR_FUNCTION_UNSUPPORTED;
}

}  // namespace

extern "C" XrResult xrNegotiateLoaderRuntimeInterface(const XrNegotiateLoaderInfo* loaderInfo,
                                                      XrNegotiateRuntimeRequest* runtimeRequest) {
    // The tag, version and size must all match before any other field is trusted, because a
    // different layout would put those fields elsewhere.
    if (!loaderInfo || !runtimeRequest || loaderInfo->structType != XR_LOADER_INTERFACE_STRUCT_LOADER_INFO ||
        loaderInfo->structVersion != XR_LOADER_INFO_STRUCT_VERSION ||
        loaderInfo->structSize != sizeof(XrNegotiateLoaderInfo))
        return XR_ERROR_INITIALIZATION_FAILED;
    if (runtimeRequest->structType != XR_LOADER_INTERFACE_STRUCT_RUNTIME_REQUEST ||
        runtimeRequest->structVersion != XR_RUNTIME_INFO_STRUCT_VERSION ||
        runtimeRequest->structSize != sizeof(XrNegotiateRuntimeRequest))
        return XR_ERROR_INITIALIZATION_FAILED;
    // The loader's range must contain version 1: a range of 1 to 1 is accepted, one of 2 to 3 is
    // refused.
    if (loaderInfo->minInterfaceVersion > XR_CURRENT_LOADER_RUNTIME_VERSION ||
        loaderInfo->maxInterfaceVersion < XR_CURRENT_LOADER_RUNTIME_VERSION)
        return XR_ERROR_INITIALIZATION_FAILED;
    runtimeRequest->runtimeInterfaceVersion = XR_CURRENT_LOADER_RUNTIME_VERSION;
    // Reports the API version of the headers this was built with.
    runtimeRequest->runtimeApiVersion = XR_CURRENT_API_VERSION;
    // The one entry point handed over; the loader obtains all the others by name through it.
    runtimeRequest->getInstanceProcAddr = rtGetInstanceProcAddr;
    return XR_SUCCESS;
}

// The address stays the same for as long as the library is loaded, and creating or destroying
// instances and sessions does not reset the object, so a test clears whatever it wants fresh.
extern "C" ringshot::test::TestRuntimeControl* ringshotTestRuntimeControl() {
    return &g_control;
}
