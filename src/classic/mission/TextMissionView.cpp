/*
 * Renders a mission as a short string and writes it to whichever text components are set. The
 * string is rebuilt from the mission on each UpdateValues, so a reset brings the letters back
 * without extra work.
 */
#include "classic/mission/TextMissionView.h"

#include "classic/mission/MissionBase.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace ringshot::classic {

namespace {

// Black is "k" because blue has "b". An unknown colour adds nothing, which shortens the text.
const char* letterOf(PuzzleBoard::COLORTYPE color) {
    switch (color) {
        case PuzzleBoard::COLORTYPE::RED:
            return "r";
        case PuzzleBoard::COLORTYPE::MAGENTA:
            return "m";
        case PuzzleBoard::COLORTYPE::YELLOW:
            return "y";
        case PuzzleBoard::COLORTYPE::WHITE:
            return "w";
        case PuzzleBoard::COLORTYPE::CYAN:
            return "c";
        case PuzzleBoard::COLORTYPE::GREEN:
            return "g";
        case PuzzleBoard::COLORTYPE::BLUE:
            return "b";
        case PuzzleBoard::COLORTYPE::BLACK:
            return "k";
        default:
            return "";
    }
}

}  // namespace

// Red, green, blue with ClearIndex 1 gives "-gb".
std::string TextMissionView::missionText(const MissionBase* mission) {
    std::string text;
    if (!mission) return text;
    for (int idx = 0; idx < mission->length(); ++idx)
        text += idx < mission->ClearIndex() ? "-" : letterOf(mission->ColorDex(idx));
    return text;
}

void TextMissionView::write(const std::string& text) {
    if (m_Renderer) m_Renderer->setText(text);
    if (m_UIText) m_UIText->setText(text);
}

void TextMissionView::OnEnable() {
    write({});
}

void TextMissionView::RegistMission(std::shared_ptr<MissionBase> mission) {
    // Null blanks the text at once, while a new mission first appears at the next UpdateValues.
    if (!mission) write({});
    m_Mission = std::move(mission);
}

void TextMissionView::UpdateValues() {
    write(missionText(m_Mission.get()));
}

}  // namespace ringshot::classic
