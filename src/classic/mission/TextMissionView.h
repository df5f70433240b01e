#pragma once

#include <string>

#include "classic/mission/MissionView.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class Text;
class TextMesh;
}  // namespace ringshot

namespace ringshot::classic {

// A mission as letters, one per colour ("r m y w c g b k"), with a dash for each step done.
class TextMissionView : public MissionView {
public:
    // Scene fields; either may be empty.
    Ref<TextMesh> m_Renderer;
    Ref<Text> m_UIText;

    void OnEnable() override;
    void RegistMission(std::shared_ptr<MissionBase> mission) override;
    void UpdateValues() override;

    // The text UpdateValues writes for a mission (empty for none).
    static std::string missionText(const MissionBase* mission);

private:
    void write(const std::string& text);
};

}  // namespace ringshot::classic
