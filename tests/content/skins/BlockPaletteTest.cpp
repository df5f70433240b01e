// The engine's glm settings come first: every file must see glm configured the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "content/skins/BlockPalette.h"
#include "content/skins/BlockSkinRegistry.h"
#include "platform/engine/Math.h"
#include "platform/render/GpuTestSupport.h"

namespace ringshot {
namespace {

using render::PixelImage;
using render::testing::Gpu;
using render::testing::meanColor;

constexpr int kCell = 64;
constexpr PaletteKind kPalettes[] = {PaletteKind::Standard, PaletteKind::RedGreenSafe,
                                     PaletteKind::BlueYellowSafe, PaletteKind::HighContrast};

std::vector<MeshVertex> verticesOf(const MeshPtr& mesh) {
    return mesh->vertices;
}

// Draws blocks front on, one 64-pixel cell each; the look is applied to the shared registry and put
// back to the game's own when the test ends.
class BlockPaletteLook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Gpu::shared().backend) << Gpu::shared().error;
        ASSERT_TRUE(target.create(kCell, kCell, 1));
    }
    void TearDown() override { BlockSkinRegistry::applyLook({}); }

    PixelImage front(const BlockSkin& skin, BlockColor color) {
        render::DrawList list;
        list.view.background = {0, 0, 0, 1};
        list.view.fieldOfView = 30.0f;
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 2.2f)) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
        list.meshes.push_back({skin.mesh(color).get(), skin.kind(color), model, glm::vec4(1.0f)});
        Gpu::shared().backend->draw(list, target);
        return target.read();
    }

    // Which pixels of the middle of a block a symbol changed.
    static std::vector<bool> changed(const PixelImage& plain, const PixelImage& marked) {
        std::vector<bool> mask;
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x) {
                const glm::ivec3 d = glm::abs(glm::ivec3(glm::u8vec3(plain.at(x, y))) -
                                              glm::ivec3(glm::u8vec3(marked.at(x, y))));
                mask.push_back(d.x + d.y + d.z > 90);
            }
        return mask;
    }

    render::RenderTarget target;
};

int count(const std::vector<bool>& mask) {
    int n = 0;
    for (bool b : mask) n += b;
    return n;
}

// Of the pixels either symbol covers, how many both cover.
float overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

// Every skin, every palette: each of the six colours carries a symbol big enough to see, no two colours'
// symbols have the same shape, and the coin keeps its own face. The sheets of all skins by all colours
// are written as one picture per palette (ringshot_palette_<name>.png in RINGSHOT_TEST_TMP or the
// temporary folder) for a person to look at.
TEST_F(BlockPaletteLook, EveryColourCarriesItsOwnSymbolInEverySkinAndPalette) {
    const std::filesystem::path folder = std::getenv("RINGSHOT_TEST_TMP")
                                             ? std::getenv("RINGSHOT_TEST_TMP")
                                             : std::filesystem::temp_directory_path();
    for (PaletteKind palette : kPalettes) {
        const std::string name(BlockPalette::name(palette));
        SCOPED_TRACE(name);
        const std::size_t skinCount = BlockSkinRegistry::standard().skins().size();
        std::vector<std::vector<PixelImage>> plain(skinCount);
        BlockSkinRegistry::applyLook({palette, false});
        for (std::size_t s = 0; s < skinCount; ++s)
            for (int c = 0; c < kBlockColorCount; ++c)
                plain[s].push_back(
                    front(BlockSkinRegistry::standard().skins()[s], static_cast<BlockColor>(c)));

        BlockSkinRegistry::applyLook({palette, true});
        PixelImage sheet(kCell * kBlockColorCount, kCell * static_cast<int>(skinCount));
        for (std::size_t s = 0; s < skinCount; ++s) {
            const BlockSkin& skin = BlockSkinRegistry::standard().skins()[s];
            SCOPED_TRACE(skin.name);
            std::vector<std::vector<bool>> symbols;
            for (int c = 0; c < kBlockColorCount; ++c) {
                const PixelImage marked = front(skin, static_cast<BlockColor>(c));
                for (int y = 0; y < kCell; ++y)
                    for (int x = 0; x < kCell; ++x)
                        sheet.set(c * kCell + x, static_cast<int>(s) * kCell + y, marked.at(x, y));
                symbols.push_back(changed(plain[s][static_cast<std::size_t>(c)], marked));
            }
            EXPECT_EQ(count(symbols[static_cast<std::size_t>(BlockColor::COIN)]), 0)
                << "the coin keeps its star";
            for (int c = 0; c < 6; ++c) {
                EXPECT_GE(count(symbols[static_cast<std::size_t>(c)]), 40)
                    << kBlockColorNames[c] << " shows no symbol";
                for (int d = 0; d < c; ++d)
                    EXPECT_LT(
                        overlap(symbols[static_cast<std::size_t>(c)], symbols[static_cast<std::size_t>(d)]),
                        0.75f)
                        << kBlockColorNames[c] << " and " << kBlockColorNames[d] << " look alike";
            }
        }
        std::string error;
        EXPECT_TRUE(sheet.writePng((folder / ("ringshot_palette_" + name + ".png")).string(), &error))
            << error;
    }
}

// A palette changes the colours of the blocks themselves, and each stays apart from the others.
TEST_F(BlockPaletteLook, EachPaletteShowsSixDistinctColoursAndTheOthersDifferFromTheStandard) {
    const render::testing::Region middle{24, 24, 40, 40};
    const BlockSkin& cube = *BlockSkinRegistry::standard().find("Cube");
    std::vector<std::vector<glm::vec3>> seen;
    for (PaletteKind palette : kPalettes) {
        BlockSkinRegistry::applyLook({palette, false});
        std::vector<glm::vec3> colours;
        for (int c = 0; c < 6; ++c)
            colours.push_back(meanColor(front(cube, static_cast<BlockColor>(c)), middle));
        for (int c = 0; c < 6; ++c)
            for (int d = 0; d < c; ++d)
                EXPECT_GT(glm::distance(colours[c], colours[d]), 60.0f)
                    << BlockPalette::name(palette) << ": " << kBlockColorNames[c] << " vs "
                    << kBlockColorNames[d];
        seen.push_back(colours);
    }
    for (std::size_t p = 1; p < seen.size(); ++p) {
        int moved = 0;
        for (int c = 0; c < 4; ++c) moved += glm::distance(seen[p][c], seen[0][c]) > 20.0f;
        EXPECT_GE(moved, 3) << BlockPalette::name(kPalettes[p]) << " hardly changes the colours";
    }
}

// Meshes are rebuilt in place (templates and blocks made before keep showing the current look), and
// going back to the standard look without symbols gives exactly the game's own vertices again.
TEST_F(BlockPaletteLook, ChangingTheLookRebuildsTheSharedMeshesAndTheStandardLookComesBackExactly) {
    const BlockSkin& gem = *BlockSkinRegistry::standard().find("Gem");
    const MeshPtr red = gem.mesh(BlockColor::RED);
    const std::vector<MeshVertex> before = verticesOf(red);
    const std::uint64_t version = red->version();

    BlockSkinRegistry::applyLook({PaletteKind::HighContrast, true});
    EXPECT_EQ(gem.mesh(BlockColor::RED), red) << "the same mesh object";
    EXPECT_GT(red->version(), version) << "the GPU copy must be remade";
    EXPECT_GT(red->vertices.size(), before.size()) << "the symbol is part of the block";
    EXPECT_EQ(&BlockPalette::current(), &BlockPalette::of(PaletteKind::HighContrast));
    ASSERT_TRUE(gem.decals[static_cast<int>(BlockColor::RED)]);
    EXPECT_FALSE(gem.decals[static_cast<int>(BlockColor::COIN)]);

    BlockSkinRegistry::applyLook({});
    ASSERT_EQ(red->vertices.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(red->vertices[i].position, before[i].position) << i;
        ASSERT_EQ(red->vertices[i].color, before[i].color) << i;
    }
    EXPECT_EQ(&BlockPalette::current(), &BlockPalette::of(PaletteKind::Standard));
}

TEST(BlockPaletteNames, RoundTripAndUnknownNamesAreRefused) {
    for (PaletteKind palette : kPalettes)
        EXPECT_EQ(BlockPalette::fromName(BlockPalette::name(palette)), palette);
    EXPECT_EQ(BlockPalette::fromName("Standard"), std::nullopt) << "names are exact";
    EXPECT_EQ(BlockPalette::fromName(""), std::nullopt);
}

}  // namespace
}  // namespace ringshot
