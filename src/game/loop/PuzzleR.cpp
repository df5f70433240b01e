/*
 * Runs one game from set-up to result. _StartWork() prepares the display and block template, then
 * StartGame() builds the board, fills the queue of sets and raises GameFlag. While that flag is
 * up, Update() turns the board and calls BaseUpdate(); after a shot, _AfterShotWork() waits,
 * checks the lines and takes the next set with MakeHandSet(). _EndWork() lowers the flag and
 * clears the board, and ResultWork() later raises the result and asks the flow to leave. Work that
 * resumes after a wait must look at GameFlag again, since the game may have ended meanwhile.
 */
#include "game/loop/PuzzleR.h"

#include <array>
#include <vector>

#include "game/board/PresetHolder.h"
#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/display/PuzzleGUI.h"
#include "game/effects/BGMPlayer.h"
#include "game/loop/GameFlow.h"
#include "game/loop/GameResultListener.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"

namespace ringshot {

namespace {
constexpr float kAfterShotWait = 0.3f;
constexpr float kResultDelay = 2.0f;
}  // namespace

// --- start ------------------------------------------------------------------------------------------

void PuzzleR::_StartWork() {
    if (m_GUI) {
        m_GUI->setTotalTime(MAX_PLAYTIME);
        // The combo gauge shows HP: its full value is MAXHP, and Update() feeds it _hp.
        m_GUI->setTotalComboTime(static_cast<float>(MAXHP));
    }
    // Fills in the scene's sample only when no skin has been set, so a chosen one stays. This has
    // to come before StartGame(), whose lines are made from this template.
    if (!m_BlockOrigin) m_BlockOrigin = m_OriginBlockSample;
    StartGame();
}

void PuzzleR::StartGame() {
    _createController();
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
    // Both counters restart so that column 0 opens a new pair of lines.
    _genLineCount = 0;
    _genPrvBlankCount = 0;
    for (int x = 0; x < m_XCount; ++x) _generateLine(x);
    // Range() leaves out its upper end, as the index draws below rely on, so this gives 4 to 7
    // line deletions until the next coin block.
    _coinline = Random::shared().Range(4, 8);
    for (int i = 0; i < m_PreviewCount; ++i) m_Preset.emplace_back(_makeBlockSet());
    MakeHandSet();
    _rotateAngle = 0.0f;
    _hp = MAXHP;
    _timer = MAX_PLAYTIME;
    _playtime = 0.0f;
    GameFlag = true;
    if (m_BGMPlayer) m_BGMPlayer->StartMusic();
    if (m_GUI) m_GUI->SetVisible(true);
}

// Rows start at -1, one below the block rows. _EndWork() walks the same range, so a change here
// must be made there too or buttons stay behind.
void PuzzleR::_createController() {
    for (int x = 0; x < m_XCount; ++x)
        for (int y = -1; y < m_YCount; ++y) _createControllerButton(x, y);
}

// Can return null when the template gives no block, so callers check before using it.
PuzzleRBlock* PuzzleR::CreateBlankBlock() {
    PuzzleRBlock* block = Instantiate(m_BlockOrigin->get());
    if (block) block->System = this;
    return block;
}

// --- lines ------------------------------------------------------------------------------------------

void PuzzleR::_generateColor() {
    std::vector<COLORTYPE> colors{COLORTYPE::RED,    COLORTYPE::GREEN, COLORTYPE::BLUE,
                                  COLORTYPE::YELLOW, COLORTYPE::BLACK, COLORTYPE::WHITE};
    // Taking out the last colour keeps neighbouring pairs different and leaves five to draw from.
    // NONE is not in the list, so the very first draw has all six.
    std::erase(colors, _genBlockColor);
    _genBlockColor =
        colors[static_cast<std::size_t>(Random::shared().Range(0, static_cast<int>(colors.size())))];
}

// Lines come in pairs: _genLineCount is 0 for the first, which draws a new colour and its blanks,
// and 1 for the second, which keeps the colour and limits its blanks by the first's.
void PuzzleR::_generateLine(int x) {
    Random& random = Random::shared();
    // The pair constants 6 and 7 are fixed: a pair of lines leaves at most six cells empty in all.
    int blanks;
    if (_genLineCount == 0) {
        blanks = random.Range(1, 6);
        _generateColor();
        _genPrvBlankCount = blanks;
    } else {
        // After 4 blanks this draws 1 or 2; after 5, the most the first line can have, it can only
        // draw 1. The range is therefore never empty.
        blanks = random.Range(1, 7 - _genPrvBlankCount);
        _genPrvBlankCount = 0;
    }

    std::vector<int> rows(static_cast<std::size_t>(m_YCount));
    for (int y = 0; y < m_YCount; ++y) rows[static_cast<std::size_t>(y)] = y;
    for (int i = 0; i < m_YCount; ++i)
        std::swap(rows[static_cast<std::size_t>(i)],
                  rows[static_cast<std::size_t>(random.Range(0, m_YCount))]);
    // The first rows of the shuffled list become the empty cells. The min keeps the erase inside
    // the list when the board has fewer rows than blanks.
    rows.erase(rows.begin(),
               rows.begin() + std::min<std::ptrdiff_t>(blanks, static_cast<std::ptrdiff_t>(rows.size())));

    for (int y : rows) {
        PuzzleRBlock* block = CreateBlankBlock();
        if (!block) continue;
        block->SetPosition(x, y);
        block->ChangeColor(_genBlockColor);
        Transform* node = block->transform();
        // The parent is set first, so the scale and position that follow are values in BoardRoot's
        // frame.
        node->SetParent(BoardRoot.get());
        node->setLocalScale(vec3(1.0f));
        node->setLocalPosition(_getGridPosition(x, y));
        m_Blocks(x, y) = block;
    }
    _genLineCount = (_genLineCount + 1) % 2;
}

// Each deletion counts toward the next coin block: with _coinline at 4, the fourth one brings it
// to 0 and calls _changeToCoinBlock(), which draws a new count.
vec3 PuzzleR::_deleteLine(int x, bool sameColorLine) {
    vec3 center = PuzzleRBaseSystem::_deleteLine(x, sameColorLine);
    _coinline -= 1;
    if (_coinline <= 0) _changeToCoinBlock(x);
    return center;
}

void PuzzleR::_changeToCoinBlock(int x) {
    Random& random = Random::shared();
    const int d = random.Range(5, 10);
    const int s = random.Range(0, 2);
    // The column lies 5 to 9 away on either side. For x 2, d 6 and s 0 it is -4, which must be
    // wrapped before it can index m_Blocks.
    const int column = wrapColumn(s == 1 ? x + d : x - d);
    std::vector<PuzzleRBlock*> blocks;
    for (int y = 0; y < m_YCount; ++y)
        if (PuzzleRBlock* block = m_Blocks(column, y).get()) blocks.push_back(block);
    if (!blocks.empty())
        blocks[static_cast<std::size_t>(random.Range(0, static_cast<int>(blocks.size())))]->ChangeColor(
            COLORTYPE::COIN);
    // The count restarts even if the column was empty and no coin was made.
    _coinline = random.Range(4, 8);
}

// --- sets and shots ---------------------------------------------------------------------------------

void PuzzleR::MakeHandSet() {
    // Adding before taking keeps the queue at its length and makes front() valid even with a
    // preview count of 0. With three sets waiting it grows to four and returns to three.
    m_Preset.emplace_back(_makeBlockSet());
    Ref<PuzzleRBlockSet> next = m_Preset.front();
    m_Preset.pop_front();
    if (m_PresetHolder) {
        std::vector<PuzzleRBlockSet*> queued;
        for (const auto& set : m_Preset)
            if (set) queued.push_back(set.get());
        m_PresetHolder->UpdateHolder(queued);
    }
    m_HandSet = next;
    if (!m_HandSet) return;
    m_HandSet->transform()->SetParent(m_HandTransform.get());
    m_HandSet->updateParent();
    // The callback holds a Ref instead of a bare `this`, so it does nothing if it runs after this
    // game is destroyed.
    Ref<PuzzleR> self(this);
    m_HandSet->RumbleHandSet([self] {
        if (self) self->Merge();
    });
}

void PuzzleR::_AfterShot() {
    StartCoroutine(_AfterShotWork());
}

Routine PuzzleR::_AfterShotWork() {
    co_await WaitForSeconds(kAfterShotWait);
    // HP first: a shot that costs the last HP ends the game without a line check or a new set.
    if (_hp <= 0) {
        _hp = 0;
        _EndWork();
        co_return;
    }
    _checkLine();
    // The time may have run out during the wait; an ended game hands out no more sets.
    if (GameFlag) MakeHandSet();
}

// --- frame tick and input ---------------------------------------------------------------------------

void PuzzleR::Update() {
    if (isPaused()) return;
    _bgmWork();
    if (!GameFlag) {
        if (m_GUI) {
            m_GUI->SetLeftTime(0.0f);
            m_GUI->SetComboTimer(0.0f);
            m_GUI->SetScore(_score);
        }
        return;
    }
    // The speed grows with play time: 0.2 * 18 = 3.6 per second at the start, 10.8 at 50 s, and
    // the full 18 from 100 s on.
    const float r = math::lerp(0.2f, 1.0f, math::clamp(_playtime, 0.0f, 100.0f) / 100.0f);
    _rotateAngle = r * MAX_ROTATE_ANGLE;
    _angle += _rotateAngle * Time::deltaTime();
    transform()->setLocalRotation(math::euler(0.0f, _angle, 0.0f));

    BaseUpdate();

    // Shown after BaseUpdate(), so changes it makes to time, HP or score appear in the same frame.
    if (m_GUI) {
        m_GUI->SetLeftTime(_timer);
        m_GUI->SetComboTimer(static_cast<float>(_hp));
        m_GUI->SetScore(_score);
    }
}

void PuzzleR::InputCheck() {
    InputState& input = InputState::current();
    // Read before the hand set is tested, so a pause can be asked for with no set in hand.
    if (input.getDownAny(VirtualButton::Back) || input.getKeyDown(Key::Escape)) StartCoroutine(PauseWork());
    if (!m_HandSet) return;

    auto rotate = [&](bool right) { m_HandSet->Rotate(right); };
    // Each match returns, so one frame gives at most one turn or one shot; turns are tested before
    // the shot.
    switch (input.activeController()) {
        case ControllerKind::Touch:
        case ControllerKind::Gamepad: {
            using B = VirtualButton;
            for (B b : {B::A, B::X, B::DpadDown})
                if (input.getDown(b)) return rotate(false);
            for (B b : {B::B, B::Y, B::DpadUp})
                if (input.getDown(b)) return rotate(true);
            for (B b :
                 {B::PrimaryIndexTrigger, B::SecondaryIndexTrigger, B::PrimaryShoulder, B::SecondaryShoulder})
                if (input.getDown(b)) return Merge();
            return;
        }
        case ControllerKind::LeftTrackedRemote:
        case ControllerKind::RightTrackedRemote:
            if (input.getDown(VirtualButton::DpadDown)) return rotate(false);
            if (input.getDown(VirtualButton::DpadUp) || input.getUp(VirtualButton::TouchpadClick))
                return rotate(true);
            if (input.getDown(VirtualButton::PrimaryIndexTrigger)) return Merge();
            return;
        default:
            if (input.getDown(VirtualButton::DpadDown)) return rotate(false);
            if (input.getDown(VirtualButton::DpadUp)) return rotate(true);
            if (input.getDown(VirtualButton::One)) return Merge();
            return;
    }
}

Routine PuzzleR::PauseWork() {
    co_await NextFrame();
    co_await NextFrame();
    // The pause starts when the button is let go, not when it is pressed.
    while (InputState::current().getAny(VirtualButton::Back) || InputState::current().getKey(Key::Escape))
        co_await NextFrame();
    // A long press that opened the system menu was the menu's, not a pause.
    if (InputState::current().backPressTaken()) co_return;
    setIsPaused(true);
}

// The pitch rises in steps as _timer falls, with gaps between the bands: at 47 it is still 1.0, at
// 44 it becomes 1.025. A timer that climbs back to 47 keeps 1.025 until it passes 50, so the pitch
// does not flicker at an edge.
void PuzzleR::_bgmWork() {
    if (!m_BGMPlayer) return;
    const float t = _timer;
    float target = 0.0f;
    if (t > 50.0f)
        target = 1.0f;
    else if (t > 35.0f && t < 45.0f)
        target = 1.025f;
    else if (t > 20.0f && t < 30.0f)
        target = 1.05f;
    else if (t < 15.0f)
        target = 1.1f;
    else
        return;  // between the bands the pitch stays as it was
    if (m_BGMPlayer->pitch() != target) m_BGMPlayer->SetPitch(target);
}

// --- end --------------------------------------------------------------------------------------------

void PuzzleR::_EndWork() {
    // Time may run out while a shot's after-wait is pending; the game still ends only once.
    if (!GameFlag) return;
    ++_endCount;
    // Lowered before the clearing below, so a second call stops at the test above and Update() no
    // longer runs the game.
    GameFlag = false;
    if (m_GUI) m_GUI->SetVisible(false);
    if (m_BGMPlayer) m_BGMPlayer->StopMusic();

    for (int x = 0; x < m_XCount; ++x) {
        for (int y = -1; y < m_YCount; ++y) {
            _destroyControllerButton(x, y);
            // Row -1 has a controller button but no block cell.
            if (y < 0) continue;
            if (PuzzleRBlock* block = m_Blocks(x, y).get()) {
                block->DestroyAction(_getGridPosition(x, y), 1.0f, 0.0f);
                m_Blocks(x, y) = nullptr;
            }
        }
    }
    if (m_HandSet) {
        m_HandSet->DestroyHandSet();
        m_HandSet = nullptr;
    }
    while (!m_Preset.empty()) {
        if (PuzzleRBlockSet* set = m_Preset.front().get()) set->DestroyHandSet();
        m_Preset.pop_front();
    }
    StartCoroutine(ResultWork());
}

Routine PuzzleR::ResultWork() {
    // Score and play time are read after this delay, not when the game ended. The result is raised
    // before GameOver(), so listeners have it before the flow is asked to leave.
    co_await WaitForSeconds(kResultDelay);
    // The result screens keep the result (PlatformResult::SetResult, PuzzleRResult::SetResult).
    GameResultListener::raise(PuzzleResultData(_score, _playtime));
    ++_resultCount;
    // Run on its own (no scene flow), the game records its result and stays on its stage.
    if (GameFlow* flow = GameFlow::instance()) flow->GameOver();
}

}  // namespace ringshot
