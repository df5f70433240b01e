/*
 * Runs the mode screen: Update feeds the menu ray, and the button actions pass the choice on to
 * the scene loader or to ModeSwitch. The cursor is shown just while the screen is enabled.
 */
#include "frontend/modes/ModeMenu.h"

#include "frontend/flow/GameSceneLoader.h"
#include "frontend/flow/ModeSwitch.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Layers.h"

namespace ringshot {

namespace {

void showCursor(bool show) {
    // Without a tracker the request is dropped.
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(show);
}

}  // namespace

void ModeMenu::Awake() {
    Loader = GameSceneLoader::instance();
}

void ModeMenu::OnEnable() {
    showCursor(true);
}

void ModeMenu::OnDisable() {
    showCursor(false);
}

void ModeMenu::Update() {
    // Limits the ray to the layer on which MenuPieces::pointable puts its buttons.
    _inputUpdate(Layers::maskOf(Layers::UI));
}

void ModeMenu::MainGame() {
    if (Loader) Loader->ModeEnterGame();
}

void ModeMenu::Classic() {
    ModeSwitch::enterClassic();
}

void ModeMenu::Prototypes() {
    if (Loader) Loader->CallPrototypes();
}

void ModeMenu::Back() {
    if (Loader) Loader->ModesClose();
}

}  // namespace ringshot
