#pragma once

#include <cstdint>
#include <string_view>

namespace ringshot::classic {

// The cell types of the classic mode's ring, which the prototypes and the classic look reuse: a block's
// kind, colour and item, and a cell's place. PuzzleBoard names them BLOCKTYPE, ITEMTYPE, COLORTYPE and
// POSITION.
struct ClassicCellTypes {
    enum class BLOCKTYPE : std::int32_t { BT_COLOR = 0, BT_ITEM = 1 };
    enum class ITEMTYPE : std::int32_t {
        NOTITEM = 0,
        TESTITEM = 1,
        SMALLBOMB = 2,
        BIGBOMB = 3,
        SMALLPAINT = 4,
        BIGPAINT = 5,
        SMALLTIME = 6,
        BIGTIME = 7,
    };
    // The eight playable colours form a wheel: the complement of c is (c + 4) mod 8.
    enum class COLORTYPE : std::int32_t {
        RED = 0,
        MAGENTA = 1,
        YELLOW = 2,
        WHITE = 3,
        CYAN = 4,
        GREEN = 5,
        BLUE = 6,
        BLACK = 7,
        NONE = 8,
    };

    // A cell (x, y), or one of the codes that are not cells: (-1, -1) the hand, (-2, i) reward slot i,
    // (-3, -3) gone from the ring.
    struct POSITION {
        int X = 0;
        int Y = 0;
        constexpr POSITION() = default;
        constexpr POSITION(int x, int y) : X(x), Y(y) {}
        friend constexpr bool operator==(const POSITION&, const POSITION&) = default;
    };

    // The names the logs and the meshes use.
    static constexpr std::string_view ColorName(COLORTYPE color) {
        switch (color) {
            case COLORTYPE::RED:
                return "RED";
            case COLORTYPE::MAGENTA:
                return "MAGENTA";
            case COLORTYPE::YELLOW:
                return "YELLOW";
            case COLORTYPE::WHITE:
                return "WHITE";
            case COLORTYPE::CYAN:
                return "CYAN";
            case COLORTYPE::GREEN:
                return "GREEN";
            case COLORTYPE::BLUE:
                return "BLUE";
            case COLORTYPE::BLACK:
                return "BLACK";
            case COLORTYPE::NONE:
                return "NONE";
        }
        return "NONE";
    }

    static constexpr std::string_view ItemName(ITEMTYPE item) {
        switch (item) {
            case ITEMTYPE::NOTITEM:
                return "NOTITEM";
            case ITEMTYPE::TESTITEM:
                return "TESTITEM";
            case ITEMTYPE::SMALLBOMB:
                return "SMALLBOMB";
            case ITEMTYPE::BIGBOMB:
                return "BIGBOMB";
            case ITEMTYPE::SMALLPAINT:
                return "SMALLPAINT";
            case ITEMTYPE::BIGPAINT:
                return "BIGPAINT";
            case ITEMTYPE::SMALLTIME:
                return "SMALLTIME";
            case ITEMTYPE::BIGTIME:
                return "BIGTIME";
        }
        return "NOTITEM";
    }
};

}  // namespace ringshot::classic
