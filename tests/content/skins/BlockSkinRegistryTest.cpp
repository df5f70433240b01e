// The engine's glm settings come first: every file must see glm configured the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "content/skins/BlockSkinRegistry.h"
#include "platform/engine/Math.h"
#include "platform/render/GpuTestSupport.h"

namespace ringshot {
namespace {

using render::testing::Gpu;
using render::testing::meanColor;

TEST(BlockSkinRegistryTest, ListsAtLeastEightNamedSkinsWithCubeFirst) {
    const BlockSkinRegistry& registry = BlockSkinRegistry::standard();
    ASSERT_GE(registry.skins().size(), 8u) << "the shop needs a second row";
    EXPECT_EQ(registry.defaultSkin().name, "Cube");
    const std::vector<std::string> names = registry.names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "duplicate skin name";
    for (const std::string& name : names) EXPECT_EQ(registry.find(name)->name, name);
    EXPECT_EQ(registry.find("NoSuchSkin"), nullptr);
    EXPECT_EQ(registry.find("cube"), nullptr) << "names are exact";
}

// Every triangle must face the way its normals say, or it vanishes under back-face culling; every mesh
// must fit one cell of the ring.
TEST(BlockSkinRegistryTest, EveryColourMeshIsWoundOutwardAndFitsACell) {
    for (const BlockSkin& skin : BlockSkinRegistry::standard().skins()) {
        for (int c = 0; c < kBlockColorCount; ++c) {
            SCOPED_TRACE(skin.name + "/" + kBlockColorNames[c]);
            const MeshPtr& mesh = skin.meshes[c];
            ASSERT_TRUE(mesh);
            ASSERT_GT(mesh->triangleCount(), 0u);
            int wrong = 0;
            for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
                const MeshVertex& a = mesh->vertices[mesh->indices[t]];
                const MeshVertex& b = mesh->vertices[mesh->indices[t + 1]];
                const MeshVertex& d = mesh->vertices[mesh->indices[t + 2]];
                const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
                if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++wrong;
            }
            EXPECT_EQ(wrong, 0);
            const glm::vec3 low = mesh->boundsMin(), high = mesh->boundsMax();
            const glm::vec3 reach = glm::max(-low, high), size = high - low;
            EXPECT_LE(std::max({reach.x, reach.y, reach.z}), 0.53f);
            EXPECT_GE(std::min({size.x, size.y, size.z}), 0.35f) << "too thin to read as a block";
        }
    }
}

class BlockSkinLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Gpu::shared().backend) << Gpu::shared().error;
        ASSERT_TRUE(target.create(64, 64, 1));
    }

    // The block's +Z face turned to the camera, filling most of the picture.
    render::PixelImage front(const BlockSkin& skin, BlockColor color) {
        render::DrawList list;
        list.view.background = {0, 0, 0, 1};
        list.view.fieldOfView = 30.0f;
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 2.2f)) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
        list.meshes.push_back({skin.mesh(color).get(), skin.kind(color), model, glm::vec4(1.0f)});
        Gpu::shared().backend->draw(list, target);
        return target.read();
    }

    render::RenderTarget target;
};

// Colours stay recognisable under every skin: the middle of the visible face keeps the colour's hue
// order, and black and white stay the darkest and brightest.
TEST_F(BlockSkinLookTest, EachColourReadsAsItselfUnderEverySkin) {
    const render::testing::Region middle{24, 24, 40, 40};
    for (const BlockSkin& skin : BlockSkinRegistry::standard().skins()) {
        SCOPED_TRACE(skin.name);
        glm::vec3 seen[kBlockColorCount];
        for (int c = 0; c < kBlockColorCount; ++c)
            seen[c] = meanColor(front(skin, static_cast<BlockColor>(c)), middle);
        const glm::vec3 red = seen[0], green = seen[1], blue = seen[2], yellow = seen[3];
        EXPECT_GT(red.x, 1.6f * std::max(red.y, red.z)) << "RED";
        EXPECT_GT(green.y, 1.4f * std::max(green.x, green.z)) << "GREEN";
        EXPECT_GT(blue.z, 1.4f * std::max(blue.x, blue.y)) << "BLUE";
        EXPECT_GT(std::min(yellow.x, yellow.y), 1.6f * yellow.z) << "YELLOW";
        auto brightness = [](glm::vec3 c) { return c.x + c.y + c.z; };
        for (int c = 0; c < kBlockColorCount; ++c) {
            if (c != 4) {
                EXPECT_LT(brightness(seen[4]), brightness(seen[c])) << "BLACK is not the darkest";
            }
            if (c != 5 && c != 6) {
                EXPECT_GT(brightness(seen[5]), brightness(seen[c])) << "WHITE is not the brightest";
            }
        }
        const glm::vec3 coin = seen[6];
        EXPECT_GT(coin.x, coin.y);
        EXPECT_GT(coin.y, 1.5f * coin.z) << "COIN is not gold";
    }
}

// The coin's face is embossed: across its middle the brightness changes at the rim and the star,
// where a plain yellow cube's face is even.
TEST_F(BlockSkinLookTest, CoinFaceShowsRelief) {
    auto edges = [](const render::PixelImage& image) {
        int count = 0;
        for (int x = 13; x < 51; ++x) {
            const int a = image.at(x, 32).x + image.at(x, 32).y;
            const int b = image.at(x + 1, 32).x + image.at(x + 1, 32).y;
            count += std::abs(a - b) > 24;
        }
        return count;
    };
    const BlockSkin& cube = *BlockSkinRegistry::standard().find("Cube");
    EXPECT_LE(edges(front(cube, BlockColor::YELLOW)), 1);
    for (const BlockSkin& skin : BlockSkinRegistry::standard().skins())
        EXPECT_GE(edges(front(skin, BlockColor::COIN)), 3) << skin.name;
}

}  // namespace
}  // namespace ringshot
