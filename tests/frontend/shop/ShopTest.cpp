/*
 * Tests the shop in layers: the record of coins and unlocked skins, the list of skins with their
 * prices, the handover of the chosen skin to the game, and the screen itself. BlockPrefabInstance
 * holds the one record they share and reads it from SHOPDATA on first use, so stored text must be
 * in place before ShopData() is first called. A push on a block tries to buy a locked skin, saves,
 * selects it and saves again, and the tag, marker and card follow. Many tests write coins or the
 * selection straight into the record to reach a state quickly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/shop/BlockPrefabInstance.h"
#include "content/skins/BlockSkinRegistry.h"
#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/shop/BlockApply.h"
#include "frontend/shop/BlockPreviewSample.h"
#include "frontend/shop/BlockSetList.h"
#include "frontend/shop/BlockShop.h"
#include "frontend/shop/BlockShopBlockItem.h"
#include "frontend/shop/CoinView.h"
#include "frontend/shop/ShopPriceTag.h"
#include "frontend/shop/ShopScene.h"
#include "frontend/shop/ShopSlotLabel.h"
#include "frontend/title/TitleSkin.h"
#include "game/board/PuzzleRBlock.h"
#include "game/effects/CommonEffector.h"
#include "game/effects/EffectSounds.h"
#include "game/loop/PuzzleR.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/ButtonLook.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Resources.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;
using COLORTYPE = PuzzleRBlock::COLORTYPE;
using Lines = std::vector<std::string>;

// --- the record -------------------------------------------------------------------------------------------

BlockSetItem skin(const char* name, int price) {
    // The template stays null, because the record tests using this helper deal only in names and
    // prices.
    return BlockSetItem{name, nullptr, price};
}

TEST(BlockSetDataRules, PurchasesPayThePriceAndOnlyUnlockedSkinsCanBeSelected) {
    struct Case {
        const char* what;
        int coins;
        int price;
        bool bought;
        int coinsAfter;
    };
    // The price may use up the last coin: 30 for 30 leaves 0 and 31 leaves 1, while 29 buys
    // nothing and stays 29. A price of 0 can be paid with an empty purse.
    const Case cases[] = {
        {"exactly the price", 30, 30, true, 0},
        {"more than the price", 31, 30, true, 1},
        {"one coin short", 29, 30, false, 29},
        {"free with no coins", 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlockSetData data;
        data._coinCount = c.coins;
        const BlockSetItem gem = skin("Gem", c.price);
        // Selecting is tried before the purchase and again after it, so the later success can only
        // come from the unlock. If the purchase fails, the second try is refused as well and the
        // selection stays at the default.
        EXPECT_FALSE(data.SelectBlock(gem)) << "locked";
        EXPECT_EQ(data.UnlockBlock(gem), c.bought);
        EXPECT_EQ(data.Coin(), c.coinsAfter);
        EXPECT_EQ(data.isUnlocked("Gem"), c.bought);
        EXPECT_EQ(data.SelectBlock(gem), c.bought);
        EXPECT_EQ(data.SelectedBlock(), c.bought ? "Gem" : "Cube");
    }
}

TEST(BlockSetDataRules, AFreshRecordSelectsCubeWithoutListingItAndNamesMatchExactly) {
    BlockSetData data;
    EXPECT_EQ(data.Coin(), 0);
    EXPECT_EQ(data.SelectedBlock(), "Cube");
    // The default selection does not count as unlocked, so a fresh player still has to get "Cube"
    // at its price of 0.
    EXPECT_FALSE(data.isUnlocked("Cube"));
    // The free unlock ignores the price: the record holds 0 coins and the skin costs 100.
    data.UnlockBlockFree(skin("Star", 100));
    data.UnlockBlockFree(skin("Star", 100));
    EXPECT_EQ(data.UnlockedBlockList.items(), (Lines{"Star", "Star"})) << "no check for duplicates";
    EXPECT_TRUE(data.isUnlocked("Star"));
    // Neither a different case nor a mere beginning of the name counts as a match.
    EXPECT_FALSE(data.isUnlocked("star"));
    EXPECT_FALSE(data.isUnlocked("Sta"));
}

// Kept apart from the Shop fixture because these tests need the harness and its store but no
// scenes.
class ShopRecord : public ::testing::Test, public FlowHarness {};

TEST_F(ShopRecord, ASavedRecordReadsBackTheSameWithDuplicatesAndOrderKept) {
    BlockSetData& data = BlockPrefabInstance::ShopData();
    EXPECT_EQ(data, BlockSetData{}) << "nothing stored: a fresh record";
    // The 25 coins less 20 for "Gem" leave the 5 read back below. The two free unlocks after it
    // cost nothing, and the second "Gem" is there to show that duplicates survive.
    for (int i = 0; i < 25; ++i) data.AddCoin();
    ASSERT_TRUE(data.UnlockBlock(skin("Gem", 20)));
    data.UnlockBlockFree(skin("Cube", 0));
    data.UnlockBlockFree(skin("Gem", 20));
    ASSERT_TRUE(data.SelectBlock(skin("Cube", 0)));
    // A copy, not a reference, because the record in memory is dropped below and the comparison
    // needs its old contents.
    const BlockSetData written = data;
    BlockPrefabInstance::SaveData();
    EXPECT_FALSE(prefs.hasUnsavedChanges()) << "saving flushes the store";
    EXPECT_EQ(prefs.GetString("SHOPDATA"), encodeRecord(written));

    // Drops the record held in memory, so the next ShopData() has to decode the stored text. The
    // earlier reference to it must not be used from here on.
    BlockPrefabInstance::unloadForTests();
    const BlockSetData& read = BlockPrefabInstance::ShopData();
    EXPECT_EQ(read.Coin(), 5);
    EXPECT_EQ(read.UnlockedBlockList.items(), (Lines{"Gem", "Cube", "Gem"}));
    EXPECT_EQ(read.SelectedBlock(), "Cube");
    EXPECT_EQ(read, written) << "list state included";
}

TEST_F(ShopRecord, AnUnreadableStoredRecordStartsFreshAndIsLogged) {
    // The text has to be stored before ShopData() is first called, since that call does the
    // loading.
    prefs.SetString("SHOPDATA", "not a record");
    // Clearing the log just before the load means a line naming SHOPDATA can only come from that
    // load.
    Debug::clear();
    EXPECT_EQ(BlockPrefabInstance::ShopData(), BlockSetData{});
    bool logged = false;
    for (const std::string& line : Debug::lines())
        logged = logged || line.find("SHOPDATA") != std::string::npos;
    EXPECT_TRUE(logged);
}

// --- the skin list ----------------------------------------------------------------------------------------

TEST(BlockSetListResource, ListsEverySkinOfTheRendererCubeFirstForNothing) {
    World world;
    EXPECT_TRUE(BlockPrefabInstance::Items().empty()) << "no resource yet";
    BlockSetList::install();
    const std::vector<BlockSetItem>& items = BlockPrefabInstance::Items();
    const std::vector<std::string> names = BlockSkinRegistry::standard().names();
    ASSERT_EQ(items.size(), names.size());
    // The layout test needs a seventh skin to begin a second row.
    ASSERT_GE(items.size(), 7u);
    EXPECT_EQ(items[0].m_Name, "Cube");
    EXPECT_EQ(items[0].m_CoinPrice, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(items[i].m_Name, names[i]);
        // Pointers are compared, so the list has to refer to the very same template and not to an
        // equal copy.
        EXPECT_EQ(items[i].m_BlockPrefab.get(), TitleSkin::findTemplate(names[i]))
            << "the title's own template";
        // The first skin has no predecessor to compare with. As it costs 0, strictly rising prices
        // also mean that every later skin costs something.
        if (i > 0) {
            EXPECT_GT(items[i].m_CoinPrice, items[i - 1].m_CoinPrice);
        }
    }
}

TEST(BlockApplyStart, HandsTheSelectedSkinToTheGameOrLeavesTheTemplateAlone) {
    World world;
    BlockSetList::install();
    // Written straight into the record, past the unlock check: "Gem" is not on the unlocked list
    // here, yet it is applied, so applying goes by the name alone.
    BlockPrefabInstance::ShopData()._selectedBlockName = "Gem";
    GameObject::Create("apply")->AddComponent<BlockApply>();
    world.runFrame();
    EXPECT_EQ(PuzzleR::m_BlockOrigin->get(), TitleSkin::findTemplate("Gem"));

    // An unknown name must leave the origin as it was, which shows only because the first half has
    // already set it to "Gem".
    BlockPrefabInstance::ShopData()._selectedBlockName = "NoSuchSkin";
    GameObject::Create("apply")->AddComponent<BlockApply>();
    world.runFrame();
    EXPECT_EQ(PuzzleR::m_BlockOrigin->get(), TitleSkin::findTemplate("Gem"));
}

// --- the shop screen --------------------------------------------------------------------------------------

class Shop : public ::testing::Test, public FlowHarness {
protected:
    Shop() {
        registry.add("ShopScene", ShopScene::build);
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", witnessedScene("TitleScene"));
        startScenes();
        // The test that pushes through the menu ray aims this head camera at a block by way of
        // Camera::main().
        GameObject* head = GameObject::Create("head");
        head->setTag("MainCamera");
        head->AddComponent<Camera>();
        auto* effector = GameObject::Create("effector")->AddComponent<CommonEffector>();
        effector->mEffect = EffectSounds::commonEffector();
    }

    void open() {
        scenes->LoadScene("ShopScene", LoadSceneMode::Additive);
        world.runFrames(2);
        // Opening may write to the log, so it is cleared afterwards and the tests can compare all
        // lines with what their own pushes produce.
        Debug::clear();
    }
    BlockShop* shop() const { return world.findObjectOfType<BlockShop>(); }
    // Gives an empty list while no shop is open, so block() then finds nothing instead of
    // following a null pointer.
    std::vector<BlockShopBlockItem*> blocks() const {
        BlockShop* screen = shop();
        return screen ? screen->GetComponentsInChildren<BlockShopBlockItem>()
                      : std::vector<BlockShopBlockItem*>{};
    }
    // Returns null for a name that is not on show, so a test using a block should assert it first
    // to get a readable failure.
    BlockShopBlockItem* block(const std::string& name) const {
        for (BlockShopBlockItem* item : blocks())
            if (item->item.m_Name == name) return item;
        return nullptr;
    }
    static ShopPriceTag* tagOf(BlockShopBlockItem* item) {
        return item->GetComponentInChildren<ShopPriceTag>();
    }
    static COLORTYPE colourOf(BlockShopBlockItem* item) {
        return item->GetComponent<PuzzleRBlock>()->Color();
    }
    // Needs an open shop, since neither shop() nor Check is tested for null.
    vec3 marker() const { return shop()->Check->transform()->position(); }
    // Counts root objects of the active scene by name. Sounds from earlier steps may still be
    // among them, so tests take the count before a push and compare the difference.
    int sounds() const {
        int count = 0;
        for (GameObject* root : world.rootObjects(world.activeScene()))
            count += root->name() == "one shot audio";
        return count;
    }
};

TEST_F(Shop, AFreshRecordShowsEveryBlockBlackWithItsPriceAndTheMarkerOnCube) {
    open();
    const std::vector<BlockSetItem>& items = BlockPrefabInstance::Items();
    const std::vector<BlockShopBlockItem*> shown = blocks();
    ASSERT_EQ(shown.size(), items.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(items[i].m_Name);
        EXPECT_EQ(shown[i]->item.m_Name, items[i].m_Name) << "shop order";
        // This includes "Cube", which is selected by default but not on the unlocked list, so it
        // is black and carries a price tag like the others.
        EXPECT_EQ(colourOf(shown[i]), COLORTYPE::BLACK);
        ShopPriceTag* tag = tagOf(shown[i]);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->PriceLabel->text(), std::to_string(items[i].m_CoinPrice));
        EXPECT_EQ(shown[i]->gameObject()->layer(), Layers::UI);
        EXPECT_TRUE(shown[i]->sound);
    }
    EXPECT_EQ(tagOf(block("Cube"))->PriceLabel->text(), "0");
    EXPECT_EQ(marker(), block("Cube")->transform()->position());
}

TEST_F(Shop, BlocksStandInCentredRowsOfSixAndTheSeventhStartsTheSecondRow) {
    open();
    const std::vector<BlockShopBlockItem*> shown = blocks();
    ASSERT_GE(shown.size(), 7u);
    // Rows stand two units apart: each block's card fills the room below it.
    EXPECT_EQ(shown[0]->transform()->localPosition(), vec3(-2.5f, 1.0f, 0.0f));
    EXPECT_EQ(shown[5]->transform()->localPosition(), vec3(2.5f, 1.0f, 0.0f));
    EXPECT_EQ(shown[6]->transform()->localPosition(), vec3(-2.5f, -1.0f, 0.0f));
    // Slot i stands at x = i % 6 - 2.5 and y = 1 - 2 * (i / 6). Slot 13 is column 1 of row 2,
    // which gives x = -1.5 and y = -3. The position depends on the index alone, so it can be asked
    // for without a block in that slot.
    EXPECT_EQ(BlockShop::slotPosition(13), vec3(-1.5f, -3.0f, 0.0f));
    for (BlockShopBlockItem* item : shown) EXPECT_EQ(item->transform()->localScale(), vec3(1.0f));
}

TEST_F(Shop, BuyingWithExactlyThePriceLeavesNoCoinsSavesWhitensAndSelects) {
    BlockSetData& data = BlockPrefabInstance::ShopData();
    open();
    BlockShopBlockItem* gem = block("Gem");
    ASSERT_NE(gem, nullptr);
    // Set after opening, once the block and its price can be looked up, so the push finds
    // precisely the coins it needs.
    data._coinCount = gem->item.m_CoinPrice;
    const int before = sounds();
    gem->OnPush();
    EXPECT_EQ(data.Coin(), 0);
    EXPECT_TRUE(data.isUnlocked("Gem"));
    EXPECT_EQ(data.SelectedBlock(), "Gem");
    // The coin line shows the full price although nothing is left afterwards, so it is logged
    // before the coins are taken.
    EXPECT_EQ(Debug::lines(), (Lines{"Coin : " + std::to_string(gem->item.m_CoinPrice), "buy"}));
    // The purchase is saved before the selection changes, then the selection is saved too.
    BlockSetData saved = data;
    saved._selectedBlockName = "Cube";
    ASSERT_EQ(BlockPrefabInstance::savedRecords().size(), 2u);
    EXPECT_EQ(BlockPrefabInstance::savedRecords()[0], saved);
    EXPECT_EQ(BlockPrefabInstance::savedRecords()[1], data);
    // Both saves go to the same key, so the store ends with the second one, which has the new
    // selection.
    EXPECT_EQ(prefs.GetString("SHOPDATA"), encodeRecord(data));
    EXPECT_EQ(colourOf(gem), COLORTYPE::WHITE);
    EXPECT_EQ(marker(), gem->transform()->position());
    EXPECT_EQ(sounds() - before, 1);
    // The tag goes away only with the end of the frame, so it is looked for after one has run.
    world.runFrame();
    EXPECT_EQ(tagOf(gem), nullptr) << "the tag is gone";
}

TEST_F(Shop, AFailedPurchaseChangesNothingLogsAndStillSounds) {
    BlockSetData& data = BlockPrefabInstance::ShopData();
    data._coinCount = 5;
    open();
    BlockShopBlockItem* star = block("Star");
    ASSERT_NE(star, nullptr);
    const vec3 markerBefore = marker();
    // Taken by value, so that the comparison after the push is with the old state and not with the
    // record itself.
    const BlockSetData recordBefore = data;
    const int before = sounds();
    star->OnPush();
    EXPECT_EQ(data, recordBefore);
    // The coin line comes first for failed purchases too, and shows the 5 coins that were not
    // enough.
    EXPECT_EQ(Debug::lines(), (Lines{"Coin : 5", "buy failed"}));
    EXPECT_TRUE(BlockPrefabInstance::savedRecords().empty());
    EXPECT_EQ(colourOf(star), COLORTYPE::BLACK);
    EXPECT_NE(tagOf(star), nullptr);
    EXPECT_EQ(marker(), markerBefore) << "a locked skin cannot be selected";
    EXPECT_EQ(sounds() - before, 1) << "the button sound plays anyway";
}

TEST_F(Shop, SelectingAnUnlockedSkinIsSavedAtOnceWithTheBytesOfTheNextSave) {
    BlockSetData& data = BlockPrefabInstance::ShopData();
    // Unlocked before the screen is built, so the block starts out as an owned one: coloured and
    // without a price tag.
    data.UnlockBlockFree(skin("Round", 10));
    BlockPrefabInstance::SaveData();
    const std::string stored = prefs.GetString("SHOPDATA");
    open();
    BlockShopBlockItem* round = block("Round");
    ASSERT_NE(round, nullptr);
    const COLORTYPE shown = colourOf(round);
    // Which of the four play colours an owned block wears is left open; what matters is that it is
    // neither black, as when locked, nor white, as when just bought.
    EXPECT_TRUE(shown == COLORTYPE::RED || shown == COLORTYPE::GREEN || shown == COLORTYPE::BLUE ||
                shown == COLORTYPE::YELLOW);
    EXPECT_EQ(tagOf(round), nullptr);

    round->OnPush();
    EXPECT_EQ(data.SelectedBlock(), "Round");
    EXPECT_EQ(marker(), round->transform()->position());
    // Only the coin line appears. There is no "buy" or "buy failed", because an owned skin is not
    // offered for purchase again.
    EXPECT_EQ(Debug::lines(), (Lines{"Coin : 0"}));
    EXPECT_NE(prefs.GetString("SHOPDATA"), stored);
    EXPECT_EQ(prefs.GetString("SHOPDATA"), encodeRecord(data))
        << "the record as the next save would write it";
    // The second push repeats a choice already made, so the number of saves must stay where the
    // first push left it.
    const std::size_t saves = BlockPrefabInstance::savedRecords().size();
    round->OnPush();
    EXPECT_EQ(BlockPrefabInstance::savedRecords().size(), saves)
        << "choosing the skin already chosen saves nothing";

    // With the record dropped from memory, the name read next can only come from the store.
    BlockPrefabInstance::unloadForTests();
    EXPECT_EQ(BlockPrefabInstance::ShopData().SelectedBlock(), "Round");
}

// Each block's card says what the player can do with the skin, and follows purchases and choices.
TEST_F(Shop, EachCardShowsItsSkinsNameAndStateAndFollowsPurchasesAndChoices) {
    using State = ShopSlotLabel::State;
    BlockSetData& data = BlockPrefabInstance::ShopData();
    // Exactly the price of "Sphere", so one table covers a skin that can just be afforded and one,
    // at 40, that cannot.
    data._coinCount = 30;
    data.UnlockBlockFree(skin("Round", 10));
    data.UnlockBlockFree(skin("Gem", 20));
    data._selectedBlockName = "Gem";
    open();
    // The return type is spelled out because the two returns, a pointer and nullptr, would not
    // deduce to the same type.
    auto card = [&](const std::string& name) -> ShopSlotLabel* {
        for (ShopSlotLabel* label : shop()->GetComponentsInChildren<ShopSlotLabel>())
            if (label->item.m_Name == name) return label;
        return nullptr;
    };
    ASSERT_EQ(shop()->GetComponentsInChildren<ShopSlotLabel>().size(), BlockPrefabInstance::Items().size());
    struct Expected {
        const char* skin;
        State state;
        const char* text;
        bool coin;
        ButtonLook::Visual look;
    };
    // A table may name just some of the cards, as the number of cards is checked separately above.
    // A failed ASSERT leaves only this lambda, so the test carries on with its next step.
    auto check = [&](const std::vector<Expected>& table) {
        for (const Expected& row : table) {
            SCOPED_TRACE(row.skin);
            ShopSlotLabel* label = card(row.skin);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->shown(), row.state);
            EXPECT_EQ(label->NameLabel->text(), row.skin);
            EXPECT_EQ(label->StateLabel->text(), row.text);
            EXPECT_EQ(label->CoinIcon->activeSelf(), row.coin);
            ButtonLook* look = label->GetComponent<ButtonLook>();
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->state(), row.look);
            // Every card shows the skin's six colours.
            EXPECT_EQ(label->transform()->Find("ColourStrip")->childCount(), 6);
        }
    };
    // 30 coins: "Cube" (0, never bought) and "Sphere" (exactly 30) can be bought, "Pixel" (40) not.
    check({{"Cube", State::Price, "0", true, ButtonLook::Visual::Normal},
           {"Round", State::Owned, "Owned", false, ButtonLook::Visual::Normal},
           {"Gem", State::InUse, "In use", false, ButtonLook::Visual::Normal},
           {"Sphere", State::Price, "30", true, ButtonLook::Visual::Normal},
           {"Pixel", State::ShortOfCoins, "40", true, ButtonLook::Visual::Disabled},
           {"Star", State::ShortOfCoins, "100", true, ButtonLook::Visual::Disabled}});

    // Buying "Sphere" spends every coin: "Cube" still costs nothing, the rest are out of reach.
    block("Sphere")->OnPush();
    world.runFrame();
    // The 30 coins are gone, and 0 still covers a price of 0, so "Cube" stays on offer. Buying
    // also selects, which is why "Gem" drops from in use to owned without being pushed.
    check({{"Cube", State::Price, "0", true, ButtonLook::Visual::Normal},
           {"Gem", State::Owned, "Owned", false, ButtonLook::Visual::Normal},
           {"Sphere", State::InUse, "In use", false, ButtonLook::Visual::Normal},
           {"Pixel", State::ShortOfCoins, "40", true, ButtonLook::Visual::Disabled}});

    // Choosing an owned skin moves "In use"; pointing at a card's block lights the card.
    block("Round")->OnPush();
    // "Hex" costs 80 and there are no coins left, so its card must keep the disabled look even
    // when pointed at, while "Cube" at 0 lights up.
    BlockShopBlockItem* hex = block("Hex");
    hex->PointerEnter();
    BlockShopBlockItem* cube = block("Cube");
    cube->PointerEnter();
    world.runFrame();
    check({{"Round", State::InUse, "In use", false, ButtonLook::Visual::Normal},
           {"Sphere", State::Owned, "Owned", false, ButtonLook::Visual::Normal},
           {"Cube", State::Price, "0", true, ButtonLook::Visual::Pointed},
           {"Hex", State::ShortOfCoins, "80", true, ButtonLook::Visual::Disabled}});
}

TEST_F(Shop, PointingAtABlockPreviewsItsSkinInTheSixColours) {
    open();
    // The record is fresh, so "Hex" is still locked; a skin can be previewed before it is bought.
    BlockShopBlockItem* hex = block("Hex");
    ASSERT_NE(hex, nullptr);
    BlockPreviewSample* preview = hex->preview.get();
    ASSERT_NE(preview, nullptr);
    hex->OverPoint();
    world.runFrame();  // the old row goes at the end of the frame
    // Collected after the frame, because until then the old row is still under the preview and
    // more than six blocks would be found.
    const std::vector<PuzzleRBlock*> row = preview->GetComponentsInChildren<PuzzleRBlock>();
    ASSERT_EQ(row.size(), 6u);
    const COLORTYPE order[] = {COLORTYPE::RED,    COLORTYPE::GREEN, COLORTYPE::BLUE,
                               COLORTYPE::YELLOW, COLORTYPE::WHITE, COLORTYPE::BLACK};
    // The row is centred on the preview at one unit per block: index 0 gives x = -2.5 and index 5
    // gives x = 2.5.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(row[static_cast<std::size_t>(i)]->Color(), order[i]);
        EXPECT_EQ(row[static_cast<std::size_t>(i)]->transform()->localPosition(),
                  vec3(static_cast<float>(i) - 2.5f, 0, 0));
        EXPECT_EQ(row[static_cast<std::size_t>(i)]->m_BlockMeshes, hex->item.m_BlockPrefab->m_BlockMeshes);
    }
}

TEST_F(Shop, APushThroughTheMenuRayBuysAtOnceAndBackClosesTheShop) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    auto* loader = GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
    world.runFor(1.0);
    loader->CallShop();
    world.runFor(1.0);
    ASSERT_NE(shop(), nullptr);
    BlockShopBlockItem* round = block("Round");
    ASSERT_NE(round, nullptr);
    // "Round" costs 10, so 12 coins leave the 2 expected below.
    BlockPrefabInstance::ShopData()._coinCount = 12;
    // No tracked remote is active in this test, so the block is aimed at by turning the head
    // camera towards it.
    Camera::main()->transform()->LookAt(round->transform()->position());
    script.setActive(ControllerKind::Gamepad);
    // A frame without any button comes first, so the ray can settle on the block before A goes
    // down.
    script.frame();
    script.frame().press(VirtualButton::A, ControllerKind::Gamepad);
    world.runFrames(3);
    EXPECT_EQ(BlockPrefabInstance::ShopData().Coin(), 2) << "bought on the push, before any release";
    EXPECT_EQ(BlockPrefabInstance::ShopData().SelectedBlock(), "Round");

    // The release of A, the press of Escape and its release are three scripted steps, which the
    // four frames below play out. The extra second then gives the change to the title time to
    // finish.
    script.frame().release(VirtualButton::A, ControllerKind::Gamepad);
    script.frame().pressKey(Key::Escape);
    script.frame().releaseKey(Key::Escape);
    world.runFrames(4);
    world.runFor(1.0);
    EXPECT_FALSE(scenes->isLoaded("ShopScene"));
    EXPECT_TRUE(scenes->isLoaded("TitleScene"));
}

TEST_F(Shop, ShowsTheCursorWhileOpen) {
    auto* tracker = GameObject::Create("tracker")->AddComponent<HandSetOriginTracker>();
    open();
    EXPECT_TRUE(tracker->isCursorShow());
    // The cursor is checked straight after this call with no frame between, so unloading itself
    // has to give it up.
    scenes->UnloadScene("ShopScene");
    EXPECT_FALSE(tracker->isCursorShow());
}

TEST_F(Shop, TheCoinCounterFollowsTheRecordWithinAThirdOfASecond) {
    open();
    CoinView* view = world.findObjectOfType<CoinView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CoinCountView->text(), "0");
    // The coins are written straight into the record and nothing tells the counter, so it has to
    // notice the change by looking at the record again within the 0.31 seconds run here.
    BlockPrefabInstance::ShopData()._coinCount = 42;
    world.runFor(0.31);
    EXPECT_EQ(view->CoinCountView->text(), "42");
}

TEST_F(Shop, WithoutTheSkinListTheShopIsEmptyAndCloseDoesNothingWithoutTheFlow) {
    // The component is added by hand without loading ShopScene, so the skin list that comes with
    // the loaded scene is absent and there is nothing to lay out.
    auto* screen = GameObject::Create("shop")->AddComponent<BlockShop>();
    world.runFrame();
    EXPECT_TRUE(screen->GetComponentsInChildren<BlockShopBlockItem>().empty());
    // No GameSceneLoader exists here, so the call has no flow to hand over to and the shop must
    // still be there a frame later.
    screen->CloseShop();
    world.runFrame();
    EXPECT_NE(world.findObjectOfType<BlockShop>(), nullptr);
}

}  // namespace
}  // namespace ringshot
