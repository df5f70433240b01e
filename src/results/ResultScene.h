#pragma once

#include <string_view>

namespace ringshot {

class KeyController;
class PuzzleRankingRowTextMeshView;
class SceneBuildContext;
class SceneRegistry;
class Transform;

inline constexpr std::string_view kResultScene = "ResultScene";

// The result scene of the main flow: the local-ranking result screen with its result panel, the table
// of ten rows and the rank cursor, the name keyboard and the advance button. Registering replaces any
// builder registered under the name before (the flow's stand-in screen).
void registerResultScene(SceneRegistry& registry);
void buildResultScene(SceneBuildContext& context);
// The name keyboard of the ranking screens (this one's and the classic mode's): an object "Keyboard"
// under `parent`, at its origin, with a key per character, "←" and "Done" on layer "KeyButton". The
// caller places it and shows it for a name entry.
KeyController* buildNameKeyboard(Transform* parent);
// The half width of a ranking table's panel, and a table row's five texts (rank, name, score, time,
// date) in its columns under `row`, for both ranking screens. A text is never drawn taller than `pitch`,
// the distance between rows, so that at a larger text size the rows keep apart.
inline constexpr float kRankingHalfWidth = 1.4f;
PuzzleRankingRowTextMeshView* buildRankingRow(Transform* row, float line, float pitch);

}  // namespace ringshot
