/*
 * Keeps the tracker's cursor shown while the screen is enabled, polls input on the UI layer every
 * update, and leaves through the `back` callback.
 */
#include "frontend/scenes/PlaceholderScreen.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Layers.h"

namespace ringshot {

void PlaceholderScreen::Back() {
    // With no callback set, going back does nothing; calling an empty std::function would throw.
    if (back) back();
}

void PlaceholderScreen::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
}

void PlaceholderScreen::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void PlaceholderScreen::Update() { _inputUpdate(Layers::maskOf(Layers::UI)); }

}  // namespace ringshot
