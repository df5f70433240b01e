#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace ringshot {

class GameObject;
class Transform;

// The game's name spelt in its own blocks (a five-row block letter per character), each letter in one
// of the block colours, drawn as a static merged mesh that bobs gently while the title waits.
class TitleLogo {
public:
    static constexpr int kRows = 5;

    // The cells of `word` (capitals, as the logo draws them) lit in a grid kRows high: for each, its
    // column, its row from the top and the letter's index. Letters stand one empty column apart.
    struct Cell {
        int column;
        int row;
        int letter;
    };
    static std::vector<Cell> cells(std::string_view word, int* columns = nullptr);

    // The logo under `parent`, centred on `localPosition`, each block `pitch` units from the next.
    static GameObject* create(Transform* parent, const vec3& localPosition, float pitch);
};

}  // namespace ringshot
