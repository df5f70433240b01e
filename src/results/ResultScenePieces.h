#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menu/MenuStyle.h"
#include "menu/TransformRecord.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"

namespace ringshot {

class GameObject;
class PuzzleRankingView;
class PuzzleResultTextView;
class Transform;
class UIStateSwitch;

// What both result screens are made of beyond the menus' own pieces (MenuPieces): their panels and
// buttons, and the poses those take per screen mode.
namespace resultpieces {

inline constexpr float kBodyLine = 0.12f;
inline constexpr float kHeadingLine = 0.24f;
inline constexpr float kRowLine = MenuStyle::kBodyLine;
inline constexpr float kRowPitch = 0.135f;
inline constexpr int kRows = 10;

inline const Color kPanelColor = MenuStyle::kPanelFill;
inline const Color kButtonColor = MenuStyle::kButtonFill;
inline const Color kHeadingColor = MenuStyle::kHeadingText;
inline const Color kCaptionColor = MenuStyle::kCaptionText;
inline const Color kCursorColor{1.0f, 0.75f, 0.3f, 0.22f};
inline const vec3 kButtonHalf{0.34f, 0.12f, 0.02f};

TransformRecord pose(const vec3& position, float scale = 1.0f, const vec3& euler = vec3(0.0f));
// The same place, shrunk to nothing: how a panel leaves a mode it has no part in.
TransformRecord hidden(const vec3& position);
// A panel that moves with the screen's mode; poses for modes 0 (before the first SetState) to 3.
UIStateSwitch* switched(GameObject* object, std::vector<TransformRecord> poses);

// A pointable result-screen button on the UI layer; `action` runs on push-then-release.
GameObject* button(const std::string& name, Transform* parent, const std::string& text,
                   std::function<void()> action, const vec3& halfExtents = kButtonHalf);

// The panel with the heading, the captions and the score and play-time texts.
PuzzleResultTextView* resultPanel(Transform* parent, const std::string& heading,
                                  std::vector<TransformRecord> poses);
// The panel with the ten rows; `cursor` receives the marker beside the rows (a row's local position is
// the marker's). The view sits on the rows' node, so hiding the view leaves the board and heading.
PuzzleRankingView* rankingPanel(Transform* parent, const std::string& heading, Ref<GameObject>& cursor,
                                std::vector<TransformRecord> poses);

// Collects the screen's switched panels (its direct children with a UIStateSwitch) into its group.
void groupPanels(GameObject* screen);

}  // namespace resultpieces
}  // namespace ringshot
