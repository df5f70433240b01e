/*
 * Sends both the button and the back key to the scene flow found on waking, and switches the
 * tracker's cursor on with the page and off with it.
 */
#include "frontend/info/Information.h"

#include "frontend/flow/GameSceneLoader.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Layers.h"

namespace ringshot {

void Information::Awake() {
    Loader = GameSceneLoader::instance();
}

void Information::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
}

void Information::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void Information::Update() {
    // Limits the menu's input to the UI layer.
    _inputUpdate(Layers::maskOf(Layers::UI));
}

void Information::ReturnToTitle() {
    if (GameSceneLoader* loader = Loader.get()) loader->InfoClose();
}

}  // namespace ringshot
