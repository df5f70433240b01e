/*
 * Reads XR controllers through one action set and presents them to the game as virtual buttons and
 * hand poses. create() registers the actions, suggests bindings per controller profile and
 * attaches the set; from then on, session events tell which profiles are in use, and choose()
 * turns these into one controller kind. In each frame sync() fills hands_ and the pad strokes from
 * the runtime, and poll() then maps them to RawInput for the current kind. Arrays of two hold the
 * left hand at 0 and the right at 1.
 */
#include "platform/xr/VrInput.h"

#include <vector>

#include "platform/engine/Debug.h"
#include "platform/input/RawInput.h"
#include "platform/xr/VrSession.h"

namespace ringshot {

namespace {

constexpr const char* kHandPaths[2] = {"/user/hand/left", "/user/hand/right"};
// The pad's Y runs from -1 to 1, so this is a third of its height.
constexpr float kSwipeTravel = 2.0f / 3.0f;  // of the pad's height of 2
// Half of the stick's full deflection counts as a d-pad press.
constexpr float kStickPush = 0.5f;

constexpr const char* kGo = "/interaction_profiles/oculus/go_controller";
constexpr const char* kDaydream = "/interaction_profiles/google/daydream_controller";
constexpr const char* kSimple = "/interaction_profiles/khr/simple_controller";
constexpr const char* kTouch = "/interaction_profiles/oculus/touch_controller";

// The name is the identifier the runtime knows the action by; the localized one is text it may
// show to the user.
struct ActionSpec {
    const char* name;
    const char* localized;
    XrActionType type;
};
// In ActionId order.
constexpr ActionSpec kActions[] = {
    {"trigger", "Trigger", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"pad_click", "Touchpad click", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"pad", "Touchpad", XR_ACTION_TYPE_VECTOR2F_INPUT},
    {"back", "Back", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"lower_face", "A or X", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"upper_face", "B or Y", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"squeeze", "Squeeze", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"stick", "Thumbstick", XR_ACTION_TYPE_VECTOR2F_INPUT},
    {"menu", "Menu", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"aim", "Aim", XR_ACTION_TYPE_POSE_INPUT},
    {"stick_click", "Thumbstick click", XR_ACTION_TYPE_BOOLEAN_INPUT},
};

// The action is an index into kActions, so the numbers in the table below must change along with
// that order.
struct BindingSpec {
    int action;
    const char* path;  // below /user/hand/{left,right}
};
// A controller type and its bindings. Buttons that exist on one hand only go in left or right,
// because a path the profile does not have makes the runtime refuse the whole profile.
struct ProfileSpec {
    const char* profile;
    std::vector<BindingSpec> both;   // bound on both hands
    std::vector<BindingSpec> left;   // left hand only
    std::vector<BindingSpec> right;  // right hand only
};

// An action is left out where the profile has nothing bound for it, and then reads as not held:
// the simple controller has no pad here, Daydream no back button. Touch binds analog values to the
// boolean trigger and squeeze, which leaves the threshold to the runtime. Its face buttons share
// actions 4 and 5, with X and Y on the left and A and B on the right.
std::vector<ProfileSpec> profileSpecs() {
    return {
        {kSimple, {{0, "/input/select/click"}, {3, "/input/menu/click"}, {9, "/input/aim/pose"}}, {}, {}},
        {kGo,
         {{0, "/input/trigger/click"},
          {1, "/input/trackpad/click"},
          {2, "/input/trackpad"},
          {3, "/input/back/click"},
          {9, "/input/aim/pose"}},
         {},
         {}},
        {kDaydream,
         {{0, "/input/select/click"},
          {1, "/input/trackpad/click"},
          {2, "/input/trackpad"},
          {9, "/input/aim/pose"}},
         {},
         {}},
        {kTouch,
         {{0, "/input/trigger/value"},
          {6, "/input/squeeze/value"},
          {7, "/input/thumbstick"},
          {9, "/input/aim/pose"},
          {10, "/input/thumbstick/click"}},
         {{4, "/input/x/click"}, {5, "/input/y/click"}, {8, "/input/menu/click"}},
         {{4, "/input/a/click"}, {5, "/input/b/click"}}},
    };
}

}  // namespace

// An empty or unlisted profile gives None, which is also how a hand without a controller reads.
VrInput::Family VrInput::familyOf(const std::string& profile) {
    if (profile == kGo || profile == kDaydream) return Family::Remote;
    if (profile == kSimple) return Family::Simple;
    if (profile == kTouch) return Family::Touch;
    return Family::None;
}

// Touch comes before pointers, and the preferred hand matters only between two pointers. Two
// remotes give the right one, or the left one when leftHanded is set; a single remote is used in
// whichever hand it is. One Touch beside a remote gives SingleTouch.
ControllerKind VrInput::kindFor(Family left, Family right, bool leftHanded) {
    const auto pointer = [](Family f) { return f == Family::Remote || f == Family::Simple; };
    if (left == Family::Touch && right == Family::Touch) return ControllerKind::Touch;
    if (left == Family::Touch || right == Family::Touch) return ControllerKind::SingleTouch;
    if (leftHanded && pointer(left)) return ControllerKind::LeftTrackedRemote;
    if (pointer(right)) return ControllerKind::RightTrackedRemote;
    if (pointer(left)) return ControllerKind::LeftTrackedRemote;
    return ControllerKind::None;
}

// The order follows OpenXR's rules: actions and suggested bindings have to be complete before the
// set is attached to the session, as neither can be changed afterwards. On failure the half-built
// object's destructor releases what was made so far.
std::unique_ptr<VrInput> VrInput::create(VrSession& session, std::string* error) {
    auto fail = [&](const std::string& text) -> std::unique_ptr<VrInput> {
        if (error) *error = text;
        return nullptr;
    };
    std::unique_ptr<VrInput> input(new VrInput);
    // Set before anything is created, because the destructor needs the session to clean up after a
    // failure.
    input->session_ = &session;
    XrInstance instance = session.instance();
    for (int hand = 0; hand < 2; ++hand)
        if (!session.check(xrStringToPath(instance, kHandPaths[hand], &input->handPaths_[hand]),
                           "xrStringToPath"))
            return fail("the runtime does not know the hand paths");

    XrActionSetCreateInfo setInfo{XR_TYPE_ACTION_SET_CREATE_INFO};
    std::snprintf(setInfo.actionSetName, sizeof setInfo.actionSetName, "gameplay");
    std::snprintf(setInfo.localizedActionSetName, sizeof setInfo.localizedActionSetName, "Gameplay");
    if (!session.check(xrCreateActionSet(instance, &setInfo, &input->set_), "xrCreateActionSet"))
        return fail("the runtime refused the action set");
    for (int id = 0; id < kActionCount; ++id) {
        XrActionCreateInfo info{XR_TYPE_ACTION_CREATE_INFO};
        std::snprintf(info.actionName, sizeof info.actionName, "%s", kActions[id].name);
        std::snprintf(info.localizedActionName, sizeof info.localizedActionName, "%s",
                      kActions[id].localized);
        info.actionType = kActions[id].type;
        // With both hands as subaction paths, one action can be read for each hand separately, so
        // left and right need no actions of their own.
        info.countSubactionPaths = 2;
        info.subactionPaths = input->handPaths_.data();
        if (!session.check(xrCreateAction(input->set_, &info, &input->actions_[id]), "xrCreateAction"))
            return fail(std::string("the runtime refused the action ") + kActions[id].name);
    }

    int accepted = 0;
    for (const ProfileSpec& entry : profileSpecs()) {
        std::vector<XrActionSuggestedBinding> bindings;
        bool known = true;
        auto add = [&](int hand, const BindingSpec& binding) {
            XrPath path = XR_NULL_PATH;
            // Once a path has failed, known stays false and the remaining ones are not looked up;
            // the profile is then skipped as a whole.
            known = known && XR_SUCCEEDED(xrStringToPath(
                                 instance, (std::string(kHandPaths[hand]) + binding.path).c_str(), &path));
            bindings.push_back({input->actions_[binding.action], path});
        };
        for (int hand = 0; hand < 2; ++hand)
            for (const BindingSpec& binding : entry.both) add(hand, binding);
        for (const BindingSpec& binding : entry.left) add(0, binding);
        for (const BindingSpec& binding : entry.right) add(1, binding);
        XrInteractionProfileSuggestedBinding suggested{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING};
        if (!known || XR_FAILED(xrStringToPath(instance, entry.profile, &suggested.interactionProfile)))
            continue;
        suggested.suggestedBindings = bindings.data();
        suggested.countSuggestedBindings = static_cast<std::uint32_t>(bindings.size());
        // A runtime that does not know a profile refuses it; the others still count.
        if (session.check(xrSuggestInteractionProfileBindings(instance, &suggested), entry.profile))
            ++accepted;
    }
    // One accepted profile is enough to go on; with none, no controller could ever report
    // anything.
    if (accepted == 0) return fail("the runtime accepted no controller bindings");

    for (int hand = 0; hand < 2; ++hand) {
        XrActionSpaceCreateInfo info{XR_TYPE_ACTION_SPACE_CREATE_INFO};
        info.action = input->actions_[Aim];
        info.subactionPath = input->handPaths_[hand];
        // An identity pose: the space sits exactly at the aim pose the runtime reports.
        info.poseInActionSpace = {{0, 0, 0, 1}, {0, 0, 0}};
        if (!session.check(xrCreateActionSpace(session.session(), &info, &input->aimSpaces_[hand]),
                           "xrCreateActionSpace"))
            return fail("the runtime refused the aim spaces");
    }
    XrSessionActionSetsAttachInfo attach{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO};
    attach.countActionSets = 1;
    attach.actionSets = &input->set_;
    if (!session.check(xrAttachSessionActionSets(session.session(), &attach), "xrAttachSessionActionSets"))
        return fail("the runtime refused to attach the actions");

    VrInput* self = input.get();
    // The raw pointer stays valid when the unique_ptr is moved to the caller, since the object
    // itself does not move. The destructor removes the hook before the object goes.
    input->eventHook_ = session.onEvent().add([self](const XrEventDataBuffer& event) {
        if (event.type == XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED) {
            self->refreshProfiles();
        } else if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
            const auto state = reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state;
            // The session goes right after this: its spaces go first.
            if (state == XR_SESSION_STATE_EXITING || state == XR_SESSION_STATE_LOSS_PENDING)
                self->releaseSpaces();
        }
    });
    return input;
}

// The hook goes first, so no event can reach a half-destroyed object. After that the spaces go,
// and the set last.
VrInput::~VrInput() {
    if (session_) session_->onEvent().remove(eventHook_);
    releaseSpaces();
    // The action set (with its actions) goes with the instance; destroying it here keeps a long-lived
    // instance tidy.
    if (set_ && session_ && session_->instance()) xrDestroyActionSet(set_);
}

// May run twice, from the exit event and again from the destructor: cleared handles are skipped
// the second time. Resetting the hands also drops held buttons and old poses, so a later poll()
// reports neither.
void VrInput::releaseSpaces() {
    for (XrSpace& space : aimSpaces_)
        if (space) {
            xrDestroySpace(space);
            space = XR_NULL_HANDLE;
        }
    for (HandState& hand : hands_) hand = HandState{};
}

// Runs when the runtime says a profile has changed. Each name is cleared before the query, so a
// hand whose controller went away, or whose query fails, ends up empty and counts as None.
void VrInput::refreshProfiles() {
    if (!session_->session()) return;
    for (int hand = 0; hand < 2; ++hand) {
        XrInteractionProfileState state{XR_TYPE_INTERACTION_PROFILE_STATE};
        profiles_[hand].clear();
        if (XR_FAILED(xrGetCurrentInteractionProfile(session_->session(), handPaths_[hand], &state)) ||
            state.interactionProfile == XR_NULL_PATH)
            continue;
        char text[XR_MAX_PATH_LENGTH] = {};
        std::uint32_t length = 0;
        if (XR_SUCCEEDED(
                xrPathToString(session_->instance(), state.interactionProfile, sizeof text, &length, text)))
            profiles_[hand] = text;
    }
    choose();
}

// Clicks since the last call count as one gesture, however many there were, and asking clears
// them.
bool VrInput::takeRecentreGesture() {
    const bool pending = recentreGestures_ > 0;
    recentreGestures_ = 0;
    return pending;
}

// Takes effect at once through choose(), without waiting for a profile event.
void VrInput::setLeftHanded(bool left) {
    if (left == leftHanded_) return;
    leftHanded_ = left;
    choose();
}

// Logs only when the kind changes, so swapping a Go remote for a Daydream one in the same hand
// goes unlogged.
void VrInput::choose() {
    const ControllerKind kind = kindFor(familyOf(profiles_[0]), familyOf(profiles_[1]), leftHanded_);
    if (kind != kind_)
        Debug::Log("OpenXR controllers: left '" + profiles_[0] + "', right '" + profiles_[1] + "'");
    kind_ = kind;
}

// The time matters for the aim poses alone; buttons and axes are as of this call. When the sync
// fails, the hands keep their previous state.
void VrInput::sync(XrTime time) {
    if (!session_->session()) return;
    // The null path stands for all subaction paths, so both hands are synced.
    XrActiveActionSet active{set_, XR_NULL_PATH};
    XrActionsSyncInfo info{XR_TYPE_ACTIONS_SYNC_INFO};
    info.countActiveActionSets = 1;
    info.activeActionSets = &active;
    const XrResult synced = xrSyncActions(session_->session(), &info);
    // A session without focus is not a failure here: the call succeeds with its own code and the
    // actions then read as inactive.
    if (XR_FAILED(synced)) {
        session_->check(synced, "xrSyncActions");
        return;
    }
    for (int hand = 0; hand < 2; ++hand) {
        HandState& state = hands_[hand];
        for (int id = 0; id < kActionCount; ++id) {
            XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO};
            get.action = actions_[id];
            get.subactionPath = handPaths_[hand];
            if (kActions[id].type == XR_ACTION_TYPE_BOOLEAN_INPUT) {
                XrActionStateBoolean value{XR_TYPE_ACTION_STATE_BOOLEAN};
                // An action with no active source reads as released, so a controller that is
                // switched off leaves no button stuck.
                state.buttons[id] =
                    XR_SUCCEEDED(xrGetActionStateBoolean(session_->session(), &get, &value)) &&
                    value.isActive && value.currentState;
            } else if (kActions[id].type == XR_ACTION_TYPE_VECTOR2F_INPUT) {
                XrActionStateVector2f value{XR_TYPE_ACTION_STATE_VECTOR2F};
                // Pad and stick are the only two vector actions, so whatever is not the pad goes
                // to the stick; a third would need its own case. Inactive ones read as centred.
                const bool ok = XR_SUCCEEDED(xrGetActionStateVector2f(session_->session(), &get, &value)) &&
                                value.isActive;
                (id == Pad ? state.pad : state.stick) =
                    ok ? vec2(value.currentState.x, value.currentState.y) : vec2(0.0f);
            }
        }
        // Comes after the loop over the actions, because a stroke needs both the pad position and
        // the click of this sync.
        trackStroke(strokes_[hand], state);
        // Counts the press, not the hold: the previous state is kept per hand, so a stick held
        // down for many frames adds one gesture.
        if (state.buttons[StickClick] && !stickWasDown_[hand]) ++recentreGestures_;
        stickWasDown_[hand] = state.buttons[StickClick];
        VrPose pose;
        // When the pose cannot be located, the last one and its valid flag stay, so the hand rests
        // where it was last seen.
        if (aimSpaces_[hand] && session_->locate(aimSpaces_[hand], time, &pose)) {
            state.pose = pose;
            state.poseValid = true;
        }
    }
}

// Turns pad touches into swipes, judged when the finger lifts. A touch from -0.5 to 0.3 travels
// 0.8, over the limit of about 0.67, and gives 1; one that ends at 0.1 travels 0.6 and gives
// nothing. The swipe is cleared at the start of the next call, so it lasts for one sync.
void VrInput::trackStroke(PadStroke& stroke, const HandState& hand) {
    stroke.swipe = 0;
    // The runtimes report an untouched pad as its centre.
    const bool touching = hand.pad.x != 0.0f || hand.pad.y != 0.0f;
    // A new touch starts a stroke and forgets a click made in the one before.
    if (touching && !stroke.touching) {
        stroke.clicked = false;
        stroke.startY = hand.pad.y;
    }
    if (touching) {
        // Kept on each touched frame, because on the frame of the lift the pad already reads as
        // its centre.
        stroke.lastY = hand.pad.y;
        // One click anywhere in the stroke marks all of it, so pressing the pad while sliding does
        // not also count as a swipe.
        stroke.clicked = stroke.clicked || hand.buttons[PadClick];
    } else if (stroke.touching && !stroke.clicked) {
        const float travel = stroke.lastY - stroke.startY;
        if (travel > kSwipeTravel) stroke.swipe = 1;
        if (travel < -kSwipeTravel) stroke.swipe = -1;
    }
    stroke.touching = touching;
}

// Writes the state of the last sync() and asks the runtime nothing, so it belongs after sync() in
// a frame.
void VrInput::poll(RawInput& raw) {
    raw.active = kind_;
    raw.connected = controllerBit(kind_);
    // Clears all four kinds, not just the current one. The code below only ever sets buttons, and
    // after a change of kind the old kind's buttons must not stay held.
    for (ControllerKind kind : {ControllerKind::LeftTrackedRemote, ControllerKind::RightTrackedRemote,
                                ControllerKind::Touch, ControllerKind::SingleTouch})
        raw.buttons[static_cast<std::size_t>(kind)] = 0;
    // Poses are passed on for both hands whatever the kind is; a hand never located is left as it
    // was in raw.
    for (int hand = 0; hand < 2; ++hand)
        if (hands_[hand].poseValid)
            raw.setHandPose(static_cast<Hand>(hand), hands_[hand].pose.position, hands_[hand].pose.rotation);

    const HandState& left = hands_[0];
    const HandState& right = hands_[1];
    // Released buttons are skipped, so two sources can share a virtual button without one undoing
    // the other.
    const auto set = [&](VirtualButton button, bool held) {
        if (held) raw.setButton(kind_, button, true);
    };
    switch (kind_) {
        case ControllerKind::LeftTrackedRemote:
        case ControllerKind::RightTrackedRemote: {
            // Buttons come from the chosen hand alone; a second remote in the other hand is
            // ignored.
            const HandState& h = kind_ == ControllerKind::RightTrackedRemote ? right : left;
            set(VirtualButton::PrimaryIndexTrigger, h.buttons[Trigger]);
            set(VirtualButton::TouchpadClick, h.buttons[PadClick]);
            set(VirtualButton::One, h.buttons[PadClick]);
            // A click is one turn on its own (the game turns on its release); the d-pad comes only from
            // swipes, so a click on the pad's upper third does not turn twice, nor one on its lower third
            // turn and turn back.
            const PadStroke& stroke = strokes_[kind_ == ControllerKind::RightTrackedRemote ? 1 : 0];
            set(VirtualButton::DpadUp, stroke.swipe > 0);
            set(VirtualButton::DpadDown, stroke.swipe < 0);
            set(VirtualButton::Back, h.buttons[Back]);
            break;
        }
        // The right lower face button is both A and One. Either stick can work the d-pad, so
        // pushing them in opposite directions holds up and down together. Back is read from the
        // left hand, where the menu button is bound.
        case ControllerKind::Touch:
            set(VirtualButton::A, right.buttons[LowerFace]);
            set(VirtualButton::One, right.buttons[LowerFace]);
            set(VirtualButton::B, right.buttons[UpperFace]);
            set(VirtualButton::X, left.buttons[LowerFace]);
            set(VirtualButton::Y, left.buttons[UpperFace]);
            set(VirtualButton::PrimaryIndexTrigger, left.buttons[Trigger]);
            set(VirtualButton::SecondaryIndexTrigger, right.buttons[Trigger]);
            set(VirtualButton::PrimaryShoulder, left.buttons[Squeeze]);
            set(VirtualButton::SecondaryShoulder, right.buttons[Squeeze]);
            set(VirtualButton::Back, left.buttons[Menu]);
            set(VirtualButton::DpadUp, left.stick.y > kStickPush || right.stick.y > kStickPush);
            set(VirtualButton::DpadDown, left.stick.y < -kStickPush || right.stick.y < -kStickPush);
            break;
        case ControllerKind::SingleTouch: {
            // kindFor() gives SingleTouch when exactly one hand holds a Touch, so if it is not the
            // right one it is the left.
            const bool rightOnly = familyOf(profiles_[1]) == Family::Touch;
            // The controller's trigger and squeeze count as primary in either hand; only the face
            // buttons keep the names of their side, A and B or X and Y.
            const HandState& h = rightOnly ? right : left;
            set(rightOnly ? VirtualButton::A : VirtualButton::X, h.buttons[LowerFace]);
            set(VirtualButton::One, h.buttons[LowerFace]);
            set(rightOnly ? VirtualButton::B : VirtualButton::Y, h.buttons[UpperFace]);
            set(VirtualButton::PrimaryIndexTrigger, h.buttons[Trigger]);
            set(VirtualButton::PrimaryShoulder, h.buttons[Squeeze]);
            set(VirtualButton::Back, h.buttons[Menu]);
            set(VirtualButton::DpadUp, h.stick.y > kStickPush);
            set(VirtualButton::DpadDown, h.stick.y < -kStickPush);
            break;
        }
        // With no controller chosen, the buttons stay cleared.
        default:
            break;
    }
}

}  // namespace ringshot
