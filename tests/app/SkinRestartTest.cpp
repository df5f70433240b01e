// A skin chosen in the shop is the one in use when the game starts again on the same data folder: the
// choice reaches the disk when it is made, not with the next coin or purchase.
#include <gtest/gtest.h>

#include <string>

#include "app/Runtime.h"
#include "app/ScreenshotCommand.h"
#include "content/shop/BlockPrefabInstance.h"
#include "frontend/shop/BlockShop.h"
#include "frontend/shop/BlockShopBlockItem.h"
#include "frontend/title/TitleSkin.h"
#include "game/loop/PuzzleR.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot {
namespace {

class SkinRestart : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        registerScreenshotScenes(registry);
    }

    // One run of the game on the folder with the shop open; the record is read afresh from the disk.
    std::unique_ptr<Runtime> start() {
        Runtime::Options options;
        options.dataFolder = folder.path();
        auto runtime = std::make_unique<Runtime>(options, registry);
        for (const char* scene : {"MainCamera", "Background", "ShopScene"})
            EXPECT_TRUE(runtime->scenes()
                            .LoadScene(scene, std::string(scene) == "MainCamera" ? LoadSceneMode::Single
                                                                                 : LoadSceneMode::Additive)
                            .IsValid());
        for (int i = 0; i < 10; ++i) runtime->step();
        return runtime;
    }
    static BlockShopBlockItem* slot(Runtime& runtime, const std::string& name) {
        for (BlockShopBlockItem* item : runtime.world().findObjectsOfType<BlockShopBlockItem>())
            if (item->item.m_Name == name) return item;
        return nullptr;
    }

    test::ScratchFolder folder{"skin-restart"};
    SceneRegistry registry;
};

TEST_F(SkinRestart, TheSkinChosenInTheShopIsInUseAfterARestart) {
    {
        std::unique_ptr<Runtime> first = start();
        // A skin owned from an earlier run: its purchase was saved then.
        BlockSetData& data = BlockPrefabInstance::ShopData();
        ASSERT_NE(BlockPrefabInstance::find("Round"), nullptr);
        data.UnlockBlockFree(*BlockPrefabInstance::find("Round"));
        BlockPrefabInstance::SaveData();
        BlockShopBlockItem* round = slot(*first, "Round");
        ASSERT_NE(round, nullptr);
        round->OnPush();
        ASSERT_EQ(BlockPrefabInstance::ShopData().SelectedBlock(), "Round");
        first->step();
        // The player quits here: no coin, no purchase, nothing else saves the record.
    }
    std::unique_ptr<Runtime> second = start();
    EXPECT_EQ(BlockPrefabInstance::ShopData().SelectedBlock(), "Round");
    EXPECT_EQ(PuzzleR::m_BlockOrigin->get(), TitleSkin::findTemplate("Round"))
        << "the game's blocks take the skin";
    auto* shop = second->world().findObjectOfType<BlockShop>();
    BlockShopBlockItem* round = slot(*second, "Round");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(shop->Check->transform()->position(), round->transform()->position())
        << "the shop marks it in use";
}

}  // namespace
}  // namespace ringshot
