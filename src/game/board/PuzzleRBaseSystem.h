#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/RingCellTypes.h"
#include "game/board/Array2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot {

class EffectManager;
class Effector;
class MeshRenderer;
class PuzzleControlButton;
class PuzzleRBlock;
class PuzzleRBlockSet;
class BaseRenderer;
class Transform;

// The board engine of the main mode: the cylinder of m_XCount columns by m_YCount rows around the
// player, the invisible aiming targets (controller buttons) of every cell, the set the player holds,
// the shot (Merge), the line rule (_checkLine, _deleteLine) and the counters of a game.
//
// A "line" is one column: all rows that share a column index. Columns wrap (always taken modulo
// m_XCount); rows never do. Positions of cells are in the board frame, the frame of BoardRoot and
// ControllerRoot, which must both turn with the board.
//
// The game and the tutorial derive from this class and supply the block factory, line generation,
// input mapping and the end of a game through the virtual hooks; the base versions do nothing.
class PuzzleRBaseSystem : public Component {
public:
    using COLORTYPE = RingCellTypes::COLORTYPE;
    using POSITION = RingCellTypes::POSITION;

    // A set's 2 x 2 layout, indexed [column i][row j] (i = 0 left, j = 0 lower). Shared, not copied:
    // a set turns the very array it was made from.
    using ShapeArray = std::array<std::array<COLORTYPE, 2>, 2>;
    using ShapeRef = std::shared_ptr<ShapeArray>;

    static constexpr int MAXHP = 10;
    static constexpr float MAX_PLAYTIME = 100.0f;

    // --- set by the scene ---
    int m_XCount = 40;
    int m_YCount = 6;
    int m_PreviewCount = 10;
    Ref<Transform> ControllerRoot;
    Ref<Transform> BoardRoot;
    MeshPtr m_ControllerMesh;
    MaterialPtr m_ControllerNormalMaterial;
    MaterialPtr m_ControllerSelectedMaterial;
    Ref<Transform> m_HandTransform;
    Ref<Effector> m_Effector;
    Ref<EffectManager> m_EffectManager;
    Ref<Transform> m_GraphicRoot;  // own node when left empty
    Ref<GameObject> m_PauseMenu;

    // --- set by code ---
    // The aiming target of cell (x, y) sits at [x, y + 1]: rows -1 to m_YCount - 1.
    Array2D<Ref<PuzzleControlButton>> _Buttons;
    Array2D<Ref<PuzzleRBlock>> m_Blocks;
    Ref<Transform> Origin;  // the pointer tracker's node
    Ref<PuzzleRBlockSet> m_HandSet;
    POSITION Selected{0, 0};

    int width() const { return m_XCount; }
    int height() const { return m_YCount; }
    bool isTutorial() const { return _tutorialFlag; }
    int Score() const { return _score; }
    int HP() const { return _hp; }
    float Timer() const { return _timer; }
    float PlayTime() const { return _playtime; }
    Effector* SoundEffector() const { return m_Effector.get(); }

    // What happened in this game so far, for the autoplay report and the tests.
    struct Stats {
        int shots = 0;
        int failedShots = 0;
        int lines = 0;
        int sameColorLines = 0;
    };
    const Stats& stats() const { return _stats; }

    bool isPaused() const { return _paused; }
    // Hides (true) or shows (false) every renderer and image below m_GraphicRoot and shows the pause
    // menu while paused. Showing enables all of them, also those that were off before the pause. The
    // held set and the lit cells of the landing preview are hidden too, and only they come back.
    void setIsPaused(bool value);

    // --- hooks, in slot order ---
    virtual void _StartWork() {}
    virtual void _EndWork() {}
    // Fills the empty column x with a new line.
    virtual void _generateLine(int x) { (void)x; }
    // A fresh block of this board's skin, not yet placed anywhere, with its System set to this board.
    virtual PuzzleRBlock* CreateBlankBlock() { return nullptr; }
    // A random set, flown into the hand. The base starts no automatic shot.
    virtual void MakeHandSet();
    // A set of the given shape; NONE takes the shape's own colours.
    virtual void MakeHandSet(ShapeRef shape, COLORTYPE color);
    virtual void _AfterShot();
    // Deletes the full column x, closes the gap from the right half-ring and regenerates the far end;
    // returns the centre of the deleted column in the board frame.
    virtual vec3 _deleteLine(int x, bool sameColorLine = false);
    virtual void InputCheck() {}

    // --- operations ---
    // The shot at Selected: all of the hand set lands, or none of it (one HP lost).
    void Merge();
    // The per-frame step the derived class calls from its frame tick.
    void BaseUpdate();
    // Deletes every full column and applies the score, HP and time bonuses.
    void _checkLine();
    void _createControllerButton(int x, int y);
    void _destroyControllerButton(int x, int y);
    vec3 _getGridPosition(int x, int y) const;
    vec3 _getGridPosition(const POSITION& position) const { return _getGridPosition(position.x, position.y); }
    PuzzleRBlockSet* _makeBlockSet();
    PuzzleRBlockSet* _makeBlockSet(ShapeRef shape, COLORTYPE color = COLORTYPE::NONE);
    void _rayCast();
    void changeMaterial();
    // Puts out the landing preview (until the next aim lights it again), as when a lesson's board is done.
    void clearPreview();
    bool _mergeSet(int mx, int my);
    void _moveEnded(PuzzleRBlock* block);
    void GameOver();
    void Resume();

    // A point moved one unit toward the board's axis origin, where the player stands.
    static vec3 pullIn(const vec3& point);
    // Column index on the cylinder: wraps negative and overlong indices.
    int wrapColumn(int x) const;

    void Start() override;

protected:
    virtual Routine _AfterShotWork();

    int _hp = 0;
    int _score = 0;
    float _timer = 0.0f;
    float _playtime = 0.0f;
    bool _tutorialFlag = false;
    bool _paused = false;
    Stats _stats;

private:
    void placeHandSet();

    std::vector<Ref<MeshRenderer>> _litCells;       // the landing preview's cells now lit
    std::vector<Ref<BaseRenderer>> _hiddenByPause;  // the held set's and the preview's, during a pause
};

}  // namespace ringshot
