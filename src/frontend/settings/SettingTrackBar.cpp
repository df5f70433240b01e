/*
 * Passes the pushed point on to the linked handle; without one, a push does nothing.
 */
#include "frontend/settings/SettingTrackBar.h"

#include "frontend/settings/SettingTrackHandle.h"

namespace ringshot {

void SettingTrackBar::OnPush(const vec3& pushPtr) {
    if (Handle) Handle->SetPosition(pushPtr);
}

}  // namespace ringshot
