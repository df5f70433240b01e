#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextPlacement.h"

namespace ringshot {
namespace {

// The box a reader sees spans the outlines across and the glyph box up and down, and a text wider than
// its limit is drawn smaller to fit it (the player's text size included) but never larger.
TEST(TextPlacementTest, TheBoxFollowsTheTextAndTheWidthLimitShrinksItToFit) {
    Debug::setEcho(false);
    World world;
    const auto atlas = render::GlyphAtlas::load();
    ASSERT_NE(atlas, nullptr);
    auto* text = GameObject::Create("Label")->AddComponent<TextMesh>();
    text->setText("Settings");
    text->setAnchor(TextAnchor::MiddleCenter);
    text->setFontSize(10);
    text->setCharacterSize(0.12f);
    auto width = [](const TextPlacement& placed) {
        const auto box = placed.worldBox();
        return box[1].x - box[0].x;
    };
    auto height = [](const TextPlacement& placed) {
        const auto box = placed.worldBox();
        return box[0].y - box[3].y;
    };
    const TextPlacement plain = TextPlacement::of(*text, *atlas, 1.0f);
    EXPECT_NEAR(height(plain), 0.12f, 1e-4f) << "one line's glyph box";
    const float natural = width(plain);
    EXPECT_GT(natural, 0.3f);
    EXPECT_NEAR(width(TextPlacement::of(*text, *atlas, 1.5f)), natural * 1.5f, 1e-4f);

    struct Case {
        float limit;
        float scale;
        float expected;
    };
    const Case cases[] = {
        {natural * 2.0f, 1.0f, natural},         // room to spare: unchanged
        {natural * 0.5f, 1.0f, natural * 0.5f},  // too narrow: shrunk to the limit
        {natural * 1.2f, 1.5f, natural * 1.2f},  // the text size grows it up to the limit
    };
    for (const Case& c : cases) {
        text->setMaxWidth(c.limit);
        const TextPlacement placed = TextPlacement::of(*text, *atlas, c.scale);
        EXPECT_NEAR(width(placed), c.expected, 1e-4f) << c.limit << " at " << c.scale;
        // Shrunk as a whole: the height keeps the text's proportions.
        EXPECT_NEAR(height(placed) / width(placed), height(plain) / natural, 1e-3f);
    }
}

}  // namespace
}  // namespace ringshot
