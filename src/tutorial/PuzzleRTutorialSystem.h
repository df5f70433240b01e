#pragma once

#include <vector>

#include "game/board/PuzzleRBaseSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

class GameObject;
class PuzzleRBlock;

// The tutorial's board. It keeps the base's aiming, shot and line rule but starts empty: a lesson
// builds only the cells, aiming targets and markers it needs, and reads the controller itself. The
// base's time counter never runs here, so the base's end of a game (which does nothing on this board)
// is called every frame; the lessons show life on their own gauges instead.
//
// Listed columns may be negative, counted back from column 0 (-1 is the last column). Listed rows
// outside the board (below -1 for aiming targets and markers, below 0 for blocks, or past the top) are
// skipped rather than written past the grid.
class PuzzleRTutorialSystem : public PuzzleRBaseSystem {
public:
    // --- set by the scene ---
    Ref<PuzzleRBlock> OriginBlock;
    Ref<GameObject> TargetMark;  // object template
    Ref<GameObject> TabAnimation;
    Ref<GameObject> SlideAnimation;
    // Models of the tracked remotes; their animators' integer "state" picks 0 press, 1 swipe.
    Ref<GameObject> LumoControllerL;
    Ref<GameObject> LumoControllerR;

    // --- set by code ---
    std::vector<Ref<GameObject>> TargetList;

    static PuzzleRTutorialSystem* instance() { return _instance.get(); }

    void MakeController(const std::vector<POSITION>& positionList);
    void MakeTarget(const std::vector<POSITION>& positionList);
    // NONE draws each cell's colour at random among RED to WHITE.
    void MakeBoard(const std::vector<POSITION>& positionList, COLORTYPE color = COLORTYPE::NONE);
    void ChangeToCoin(const POSITION& pos);
    void RemoveTarget();
    void DestroyBoard();
    void Rotate(bool right);
    POSITION NowSelected() const { return Selected; }
    void VisibleTabAnimation(bool visible);
    void VisibleSlideAnimation(bool visible);

    PuzzleRBlock* CreateBlankBlock() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool hasRow(int y, bool withTargetRow) const;
    void showHint(const Ref<GameObject>& hint, int state);
    void hideHints(const Ref<GameObject>& hint);
    // Turns a node to the camera's horizontal position, the node keeping its height.
    static void faceCamera(Transform* node);

    static inline WorldLocal<Ref<PuzzleRTutorialSystem>> _instance;
};

}  // namespace ringshot
