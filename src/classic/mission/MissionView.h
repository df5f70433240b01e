#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace ringshot::classic {

class MissionBase;

// How a panel shows its mission. The view keeps the mission it was given, also after the panel has
// let it go, so a cleared mission stays on show until the next one is registered.
class MissionView : public Component {
public:
    // Null clears the view.
    virtual void RegistMission(std::shared_ptr<MissionBase> mission) { m_Mission = std::move(mission); }
    virtual void UpdateValues() {}

    const std::shared_ptr<MissionBase>& mission() const { return m_Mission; }

protected:
    std::shared_ptr<MissionBase> m_Mission;
};

}  // namespace ringshot::classic
