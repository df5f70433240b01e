/*
 * Passes the lessons' requests for visibility, value and size on to the two gauges through three
 * small helpers, and ignores a request for a gauge that is not set.
 */
#include "tutorial/PuzzleRTutorialUI.h"

#include "game/display/TrackGaugeView.h"
#include "platform/engine/GameObject.h"

namespace ringshot {

namespace {

void setVisible(const Ref<TrackGaugeView>& gauge, bool visible) {
    if (gauge) gauge->gameObject()->SetActive(visible);
}

void setValue(const Ref<TrackGaugeView>& gauge, float value) {
    if (gauge) gauge->setValue(value);
}

void setScale(const Ref<TrackGaugeView>& gauge, float scale) {
    if (gauge) gauge->transform()->setLocalScale(vec3(scale));
}

}  // namespace

void PuzzleRTutorialUI::Start() {
    // Visibility switches the gauge's whole object, so its value and scale can still be set while
    // it is hidden.
    SetVisibleTime(false);
    SetVisibleHP(false);
}

void PuzzleRTutorialUI::SetVisibleTime(bool visible) {
    setVisible(TimeBar, visible);
}
void PuzzleRTutorialUI::SetVisibleHP(bool visible) {
    setVisible(HPBar, visible);
}
void PuzzleRTutorialUI::SetTime(float value) {
    setValue(TimeBar, value);
}
void PuzzleRTutorialUI::SetHP(float value) {
    setValue(HPBar, value);
}
void PuzzleRTutorialUI::SetTimeScale(float scale) {
    setScale(TimeBar, scale);
}
void PuzzleRTutorialUI::SetHPScale(float scale) {
    setScale(HPBar, scale);
}

}  // namespace ringshot
