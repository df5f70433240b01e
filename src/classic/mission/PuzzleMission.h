#pragma once

#include <memory>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class MissionBase;
class PuzzleBlock;
class PuzzleMissionManager;

// One mission panel's running mission. When the mission is cleared the panel makes the reward item,
// hands it on through onMissionClear and is empty until the manager assigns the next mission.
class PuzzleMission : public Component {
public:
    using COLORTYPE = PuzzleBoard::COLORTYPE;

    PuzzleMission();
    PuzzleMission(const PuzzleMission& other);
    ~PuzzleMission() override;

    std::shared_ptr<MissionBase> m_NowMission;
    Ref<PuzzleMissionManager> m_Manager;
    // The reward item just made.
    Event<PuzzleBlock*> onMissionClear;

    bool hasMission() const { return m_NowMission != nullptr; }

    void RegistManager(PuzzleMissionManager* manager) { m_Manager = manager; }
    void RegistMission(std::shared_ptr<MissionBase> mission);
    void ClearEvent();
    // The step the mission reached; 0 without a running mission.
    int ActionEvent(COLORTYPE color);
};

}  // namespace ringshot::classic
