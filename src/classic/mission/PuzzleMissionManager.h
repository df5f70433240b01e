#pragma once

#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class ItemSlot;
class MissionView;
class PuzzleBlock;
class PuzzleMission;
class PuzzleSystemBase;
class PuzzleView;

// A mission panel of the scene: its running mission and how it is shown.
struct MissionPanel {
    Ref<PuzzleMission> mission;
    Ref<MissionView> view;
};

// The scene's mission panels and their reward slots (slot i belongs to panel i). Every explosion is
// compared with every running mission; an emptied panel gets its next mission only when the game asks
// for work (a game's start, an item's use).
class PuzzleMissionManager : public Component {
public:
    using COLORTYPE = PuzzleBoard::COLORTYPE;
    using ITEMTYPE = PuzzleBoard::ITEMTYPE;

    PuzzleMissionManager();
    PuzzleMissionManager(const PuzzleMissionManager& other);
    ~PuzzleMissionManager() override;

    // Scene fields. There must be at least as many slots as panels.
    std::vector<MissionPanel> MissionPanels;
    std::vector<Ref<ItemSlot>> RewardItemSlots;

    Ref<PuzzleView> m_View;
    Ref<PuzzleSystemBase> m_System;

    // The slots are laid out on the view once both the view is known and this component is awake,
    // whichever comes last, so the scene's wake order does not matter.
    void RegistView(PuzzleView* view);
    void RegistSystem(PuzzleSystemBase* system) { m_System = system; }
    PuzzleBlock* MakeRewardItem(ITEMTYPE type);

    void ActionEvent(COLORTYPE color);
    void WorkEvent();
    void RemoveMissions();
    void UpdateMissions();

    // Missions cleared since the scene woke.
    int clearedMissions() const { return _clearedMissions; }

    void Awake() override;

private:
    void layOutSlots();
    ItemSlot* slot(std::size_t i) const;

    int _clearedMissions = 0;
    bool _awake = false;
    bool _slotsLaidOut = false;
};

}  // namespace ringshot::classic
