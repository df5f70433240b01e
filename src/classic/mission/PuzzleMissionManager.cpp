/*
 * Hands out missions, feeds explosions to them and routes rewards to slots. Awake subscribes to
 * each panel's onMissionClear. WorkEvent later fills empty panels, and ActionEvent may clear a
 * mission, which makes the panel call MakeRewardItem and raise that event within the same call.
 * Views are refreshed separately through UpdateMissions. Panels and slots are paired by index.
 */
#include "classic/mission/PuzzleMissionManager.h"

#include <memory>

#include "classic/board/PuzzleSystemBase.h"
#include "classic/mission/ItemSlot.h"
#include "classic/mission/MissionBase.h"
#include "classic/mission/MissionView.h"
#include "classic/mission/PuzzleMission.h"
#include "classic/view/PuzzleView.h"
#include "game/effects/Effector.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace ringshot::classic {

PuzzleMissionManager::PuzzleMissionManager() = default;
// A copy keeps the scene references, but its clear count and wake flags start fresh, so its own
// Awake still subscribes and lays out the slots.
PuzzleMissionManager::PuzzleMissionManager(const PuzzleMissionManager& other)
    : Component(other),
      MissionPanels(other.MissionPanels),
      RewardItemSlots(other.RewardItemSlots),
      m_View(other.m_View),
      m_System(other.m_System) {}
PuzzleMissionManager::~PuzzleMissionManager() = default;

ItemSlot* PuzzleMissionManager::slot(std::size_t i) const {
    return i < RewardItemSlots.size() ? RewardItemSlots[i].get() : nullptr;
}

void PuzzleMissionManager::Awake() {
    _awake = true;
    if (m_View) layOutSlots();
    for (std::size_t j = 0; j < MissionPanels.size(); ++j) {
        PuzzleMission* mission = MissionPanels[j].mission.get();
        if (!mission) continue;
        mission->RegistManager(this);
        Ref<PuzzleMissionManager> self(this);
        // Counting does not depend on a paired slot or on an item having been made.
        mission->onMissionClear.add([self](PuzzleBlock*) {
            if (self) ++self->_clearedMissions;
        });
        if (ItemSlot* paired = slot(j)) {
            Ref<ItemSlot> target(paired);
            mission->onMissionClear.add([target](PuzzleBlock* item) {
                if (target) target->makeReward(item);
            });
        }
    }
}

void PuzzleMissionManager::RegistView(PuzzleView* view) {
    m_View = view;
    if (_awake && m_View && !_slotsLaidOut) layOutSlots();
}

void PuzzleMissionManager::layOutSlots() {
    // Once set, later RegistView calls do not lay out the slots again.
    _slotsLaidOut = true;
    m_View->SetItemSlotCount(static_cast<int>(RewardItemSlots.size()));
    for (std::size_t i = 0; i < RewardItemSlots.size(); ++i) {
        ItemSlot* s = slot(i);
        // An empty entry is skipped but still counted above, so the other slots keep the index of
        // their panel.
        if (!s) continue;
        s->SetSlotIndex(static_cast<int>(i));
        m_View->SetItemSlotPosition(static_cast<int>(i), s->transform()->position());
    }
}

// Without a view the result is null. The panel still raises onMissionClear with it, and the slot
// then only hides its placeholder.
PuzzleBlock* PuzzleMissionManager::MakeRewardItem(ITEMTYPE type) {
    return m_View ? m_View->CreateItemBlock(type) : nullptr;
}

void PuzzleMissionManager::WorkEvent() {
    for (std::size_t i = 0; i < MissionPanels.size(); ++i) {
        PuzzleMission* mission = MissionPanels[i].mission.get();
        // Running missions keep their progress; only empty panels are refilled.
        if (!mission || mission->hasMission()) continue;
        // Three or five steps with even odds, the two lengths MeshMissionView can lay out.
        const int count = Random::shared().Range(0, 2) == 0 ? 3 : 5;
        auto made = std::make_shared<MissionBase>(count);
        // Panel and view share one mission object, which is how the view sees progress without
        // being told.
        mission->RegistMission(made);
        if (MissionView* view = MissionPanels[i].view.get()) view->RegistMission(made);
        if (ItemSlot* s = slot(i)) s->ShowWildObject();
    }
}

void PuzzleMissionManager::ActionEvent(COLORTYPE color) {
    static constexpr Effector::EFFECT_EVENT kSteps[] = {
        Effector::EFFECT_EVENT::MISSION1, Effector::EFFECT_EVENT::MISSION2, Effector::EFFECT_EVENT::MISSION3,
        Effector::EFFECT_EVENT::MISSION4, Effector::EFFECT_EVENT::MISSION5,
    };
    for (const MissionPanel& panel : MissionPanels) {
        if (!panel.mission) continue;
        const int reached = panel.mission->ActionEvent(color);
        // Zero means no running mission or a reset, and stays silent. The upper bound protects
        // kSteps: a result of 3 plays entry 2, MISSION3. The clearing step also returns its
        // number, so it is heard too.
        if (reached < 1 || reached > 5) continue;
        if (Effector* sound = m_System ? m_System->soundEffector() : nullptr)
            sound->Play(kSteps[reached - 1]);
    }
}

void PuzzleMissionManager::RemoveMissions() {
    for (std::size_t i = 0; i < MissionPanels.size(); ++i) {
        PuzzleMission* mission = MissionPanels[i].mission.get();
        if (!mission || !mission->hasMission()) continue;
        // Dropping the mission directly bypasses ClearEvent, so there is no reward and no count.
        // The view is cleared explicitly because it holds its own reference.
        mission->m_NowMission.reset();
        if (MissionView* view = MissionPanels[i].view.get()) view->RegistMission(nullptr);
        if (ItemSlot* s = slot(i)) s->HideWildObject();
    }
}

// Panels without a mission are refreshed as well, so a just-cleared one gets its last step drawn.
void PuzzleMissionManager::UpdateMissions() {
    for (const MissionPanel& panel : MissionPanels)
        if (panel.view) panel.view->UpdateValues();
}

}  // namespace ringshot::classic
