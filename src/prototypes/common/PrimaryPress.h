#pragma once

namespace ringshot::prototypes {

// The press of the match and bracket rings: the primary button or mouse button 0 (not the Space key,
// which the column-filling rings add). A held press acts once; its release is awaited.
struct PrimaryPress {
    // True in the frame a press starts while `held` is clear; sets `held` then, and clears it on the
    // release.
    static bool take(bool& held);
};

}  // namespace ringshot::prototypes
