#include <gtest/gtest.h>

#include "platform/render/GlyphAtlas.h"

namespace ringshot::render {
namespace {

const GlyphAtlas& atlas() {
    static std::unique_ptr<GlyphAtlas> shared = GlyphAtlas::load();
    return *shared;
}

TEST(GlyphAtlasTest, LoadsTheDefaultFontAndRefusesAMissingOne) {
    ASSERT_NE(GlyphAtlas::load(), nullptr) << "install fonts-dejavu-core";
    EXPECT_EQ(GlyphAtlas::load("/no/such/font.ttf"), nullptr);
    EXPECT_GT(atlas().ascent(), 0.0f);
    EXPECT_LT(atlas().descent(), 0.0f);
    const glm::vec2 solid = atlas().solidUv();
    const int sx = static_cast<int>(solid.x * atlas().width());
    const int sy = static_cast<int>(solid.y * atlas().height());
    EXPECT_EQ(atlas().coverage()[static_cast<std::size_t>(sy) * atlas().width() + sx], 255);
}

TEST(GlyphAtlasTest, AlignmentShiftsShorterLinesWithinTheWidestOne) {
    struct Case {
        TextAlignment alignment;
        float slackShare;
    };
    const Case cases[] = {{TextAlignment::Left, 0.0f}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 1.0f}};
    const TextLayout reference = atlas().layout("ii", TextAlignment::Left);
    const TextLayout wide = atlas().layout("iiiiii", TextAlignment::Left);
    const float slack = wide.boxMax.x - reference.boxMax.x;
    for (const Case& c : cases) {
        const TextLayout layout = atlas().layout("ii\niiiiii", c.alignment);
        ASSERT_EQ(layout.quads.size(), 8u);
        EXPECT_NEAR(layout.quads[0].min.x - reference.quads[0].min.x, slack * c.slackShare, 0.01f);
        EXPECT_NEAR(layout.quads[2].min.x, wide.quads[0].min.x, 0.01f) << "the widest line must not move";
        EXPECT_FLOAT_EQ(layout.boxMax.x, wide.boxMax.x);
    }
}

TEST(GlyphAtlasTest, BoxSpansAllLinesAndLinesGoDown) {
    const TextLayout one = atlas().layout("A", TextAlignment::Left);
    const TextLayout three = atlas().layout("A\nA\nA", TextAlignment::Left, 1.5f);
    EXPECT_FLOAT_EQ(one.boxMax.y, 0.0f);
    EXPECT_NEAR(one.boxMin.y, atlas().descent() - atlas().ascent(), 1e-3f);
    EXPECT_NEAR(three.boxMin.y, one.boxMin.y - 2.0f * 1.5f * atlas().lineAdvance(), 1e-3f);
    ASSERT_EQ(three.quads.size(), 3u);
    EXPECT_GT(three.quads[0].min.y, three.quads[1].min.y);
    EXPECT_GT(three.quads[1].min.y, three.quads[2].min.y);
    // Glyph tops stay within the box (capital letters reach almost to the ascent).
    EXPECT_LE(one.quads[0].max.y, 0.5f);
    EXPECT_GT(one.quads[0].max.y, -atlas().ascent() * 0.4f);
}

TEST(GlyphAtlasTest, MissingCharactersShowAsQuestionMarks) {
    const TextLayout question = atlas().layout("?", TextAlignment::Left);
    const TextLayout missing = atlas().layout("\xe2\x82\xac", TextAlignment::Left);  // U+20AC is outside Latin-1
    ASSERT_EQ(missing.quads.size(), 1u);
    EXPECT_EQ(missing.quads[0].uvMin, question.quads[0].uvMin);
    const TextLayout accented = atlas().layout("\xc3\xa9", TextAlignment::Left);  // U+00E9
    ASSERT_EQ(accented.quads.size(), 1u);
    EXPECT_NE(accented.quads[0].uvMin, question.quads[0].uvMin);
    EXPECT_TRUE(atlas().layout(" ", TextAlignment::Left).quads.empty());
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xc3\xa9", U"\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x99\x82", U"\U0001F642"},
        {"a\xff" "b", U"a\uFFFDb"},
        {"\xc3", U"\uFFFD"},
        {"\xe2\x28\xa1", U"\uFFFD(\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace ringshot::render
