/*
 * Spells the game's name in blocks. cells turns a word into lit grid cells, create centres them
 * and gives each letter a colour, and BlockMeshMerge bakes the result into still meshes. The
 * motion sits on the root above those meshes, so the whole logo moves as one.
 */
#include "frontend/title/TitleLogo.h"

#include <array>
#include <string>

#include "content/skins/BlockSkinRegistry.h"
#include "frontend/title/BlockMeshMerge.h"
#include "frontend/title/TitleIdleMotion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ringshot {

namespace {

// The strings of a glyph must all be equally long, because the width is read from the first row
// alone.
struct Glyph {
    char letter;
    std::array<const char*, TitleLogo::kRows> rows;
};

// The letters the game's name needs; '#' is a block.
constexpr Glyph kGlyphs[] = {
    {'R', {"###.", "#..#", "###.", "#.#.", "#..#"}},      {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#"}}, {'G', {".###", "#...", "#.##", "#..#", ".###"}},
    {'S', {".###", "#...", ".##.", "...#", "###."}},      {'H', {"#..#", "#..#", "####", "#..#", "#..#"}},
    {'O', {".##.", "#..#", "#..#", "#..#", ".##."}},      {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
};

const Glyph* glyphOf(char letter) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter) return &glyph;
    return nullptr;
}

constexpr std::array<BlockColor, 4> kLetterColors = {BlockColor::RED, BlockColor::YELLOW, BlockColor::GREEN,
                                                     BlockColor::BLUE};

}  // namespace

// left is the column where the next letter starts.
std::vector<TitleLogo::Cell> TitleLogo::cells(std::string_view word, int* columns) {
    std::vector<Cell> out;
    int left = 0;
    int letter = 0;
    for (char c : word) {
        const Glyph* glyph = glyphOf(c);
        // A character without a glyph, a space included, takes up neither columns nor a letter
        // index.
        if (!glyph) continue;
        const int width = static_cast<int>(std::string_view(glyph->rows[0]).size());
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < width; ++column)
                if (glyph->rows[static_cast<std::size_t>(row)][column] == '#')
                    out.push_back({left + column, row, letter});
        left += width + 1;
        ++letter;
    }
    // Drops the empty column added after the last letter. RINGSHOT has 31 columns of letters and 7
    // gaps, so left ends at 39 and the result is 38.
    if (columns) *columns = left > 0 ? left - 1 : 0;
    return out;
}

GameObject* TitleLogo::create(Transform* parent, const vec3& localPosition, float pitch) {
    GameObject* root = GameObject::Create("TitleLogo", parent);
    root->transform()->setLocalPosition(localPosition);
    int columns = 0;
    const std::vector<Cell> lit = cells("RINGSHOT", &columns);
    const BlockSkin& skin = BlockSkinRegistry::standard().defaultSkin();
    std::vector<BlockMeshMerge::Placement> placements;
    placements.reserve(lit.size());
    // Blocks a little smaller than their pitch, so the letters read as blocks.
    const float size = pitch * 0.95f;
    for (const Cell& cell : lit) {
        // Centres the grid on the root: with 38 columns, column 0 lies 18.5 pitches to the left
        // and column 37 as far to the right. Rows count downwards, so row 0 is 2 pitches up and
        // row 4 is 2 down.
        const vec3 at((static_cast<float>(cell.column) - static_cast<float>(columns - 1) * 0.5f) * pitch,
                      (static_cast<float>(kRows - 1) * 0.5f - static_cast<float>(cell.row)) * pitch, 0.0f);
        // The four colours repeat, so the fifth letter is red again. The scale is applied before
        // the translation and leaves the spacing alone.
        placements.push_back({kLetterColors[static_cast<std::size_t>(cell.letter) % kLetterColors.size()],
                              glm::scale(glm::translate(glm::mat4(1.0f), at), vec3(size))});
    }
    BlockMeshMerge::build("LogoBlocks", root->transform(), skin, placements);
    auto* motion = root->AddComponent<TitleIdleMotion>();
    motion->bobHeight = pitch * 0.3f;
    motion->bobPeriod = 5.0f;
    motion->swayDegrees = 0.8f;
    return root;
}

}  // namespace ringshot
