#pragma once

#include <deque>

#include "game/board/PuzzleRBaseSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

class BGMPlayer;
class PresetHolder;
class PuzzleGUI;
class PuzzleRBlock;
class PuzzleRBlockSet;

// One game of the main mode: builds the board of paired random lines, keeps the queue of upcoming
// sets, turns the board faster and faster, maps the controller to turning and shooting, counts down,
// makes coin blocks, raises the music's pitch as time runs out, and hands the result on at the end.
// Its own node is the turning board; BoardRoot and ControllerRoot lie below it.
class PuzzleR : public PuzzleRBaseSystem {
public:
    static constexpr float MAX_ROTATE_ANGLE = 18.0f;

    // --- set by the scene ---
    Ref<PuzzleRBlock> m_OriginBlockSample;
    Ref<PresetHolder> m_PresetHolder;
    Ref<PuzzleGUI> m_GUI;
    Ref<BGMPlayer> m_BGMPlayer;

    // The block template of the current skin, shared by all games; set by the title and the shop.
    static inline WorldLocal<Ref<PuzzleRBlock>> m_BlockOrigin;

    bool isGamePlaying() const { return GameFlag; }
    float rotateAngle() const { return _rotateAngle; }
    float angle() const { return _angle; }
    int coinLine() const { return _coinline; }
    const std::deque<Ref<PuzzleRBlockSet>>& preset() const { return m_Preset; }
    // How many times the game has ended and handed its result on (at most once per game each).
    int endCount() const { return _endCount; }
    int resultCount() const { return _resultCount; }

    void StartGame();
    void _generateColor();
    void _createController();
    void _changeToCoinBlock(int x);
    void _bgmWork();

    void _StartWork() override;
    void _EndWork() override;
    void _generateLine(int x) override;
    PuzzleRBlock* CreateBlankBlock() override;
    void MakeHandSet() override;
    using PuzzleRBaseSystem::MakeHandSet;
    void _AfterShot() override;
    vec3 _deleteLine(int x, bool sameColorLine = false) override;
    void InputCheck() override;

    void Update() override;

protected:
    Routine _AfterShotWork() override;
    Routine ResultWork();
    Routine PauseWork();

private:
    bool GameFlag = false;
    std::deque<Ref<PuzzleRBlockSet>> m_Preset;
    float _rotateAngle = 0.0f;
    float _angle = 0.0f;
    int _coinline = 0;
    int _genLineCount = 0;
    int _genPrvBlankCount = 0;
    COLORTYPE _genBlockColor = COLORTYPE::NONE;
    int _endCount = 0;
    int _resultCount = 0;
};

}  // namespace ringshot
