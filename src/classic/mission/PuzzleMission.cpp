#include "classic/mission/PuzzleMission.h"

#include "classic/board/PuzzleSystemBase.h"
#include "classic/mission/ItemSlot.h"
#include "classic/mission/MissionBase.h"
#include "classic/mission/MissionView.h"
#include "classic/mission/PuzzleMissionManager.h"
#include "classic/view/PuzzleView.h"

namespace ringshot::classic {

PuzzleMission::PuzzleMission() = default;
// A copy starts empty: a mission and its subscribers belong to one panel.
PuzzleMission::PuzzleMission(const PuzzleMission& other) : Component(other), m_Manager(other.m_Manager) {}
PuzzleMission::~PuzzleMission() = default;

void PuzzleMission::RegistMission(std::shared_ptr<MissionBase> mission) {
    m_NowMission = std::move(mission);
    if (!m_NowMission) return;
    Ref<PuzzleMission> self(this);
    m_NowMission->onClearMission.add([self] {
        if (self) self->ClearEvent();
    });
}

void PuzzleMission::ClearEvent() {
    if (!m_NowMission) return;
    PuzzleBlock* item = m_Manager ? m_Manager->MakeRewardItem(m_NowMission->reward()) : nullptr;
    onMissionClear.raise(item);
    m_NowMission.reset();
}

int PuzzleMission::ActionEvent(COLORTYPE color) {
    // Held here: clearing the mission lets the panel drop it while the mission is still raising.
    const std::shared_ptr<MissionBase> mission = m_NowMission;
    if (!mission || mission->isCleared()) return 0;
    return mission->Action(color);
}

}  // namespace ringshot::classic
