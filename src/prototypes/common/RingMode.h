#pragma once

#include "game/display/PuzzleGUI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/common/PrototypeMode.h"

namespace ringshot::prototypes {

// What the scene roots of the column-filling and small-piece rings share: the parts they link, and
// games in a loop of rest, game, cleared board. Input is taken only while a game runs. The members are
// instantiated once, in the source of the root that uses them, where its parts are known.
template <class BoardType, class ViewType, class ControllerType>
class RingMode : public PrototypeMode {
public:
    bool hasClock() const override { return true; }

    static constexpr float kRestTime = 1.5f;

    // Scene fields.
    Ref<BoardType> Board;
    Ref<ViewType> View;
    Ref<ControllerType> Controller;
    Ref<PuzzleEPresetView> PreView;
    Ref<PuzzleGUI> GUI;

    bool gameWork = false;

    void Start() override { StartCoroutine(GameStart()); }

protected:
    // The board, view and controller learn of each other; false, linking nothing, while one is missing.
    bool linkBoard();
    // The game is over: the display hides, the board is cleared and the next game waits its rest.
    void restart();
    virtual Routine GameStart() = 0;
};

template <class BoardType, class ViewType, class ControllerType>
bool RingMode<BoardType, ViewType, ControllerType>::linkBoard() {
    if (!Board || !View || !Controller) return false;
    Board->RegistView(View.get());
    Board->RegistPreview(PreView.get());
    View->Board = Board;
    Controller->Board = Board;
    Controller->View = View;
    return true;
}

template <class BoardType, class ViewType, class ControllerType>
void RingMode<BoardType, ViewType, ControllerType>::restart() {
    if (GUI) GUI->SetVisible(false);
    gameWork = false;
    if (Board) Board->DestroyBoard();
    StartCoroutine(GameStart());
}

}  // namespace ringshot::prototypes
