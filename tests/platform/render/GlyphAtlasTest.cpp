/*
 * Checks the glyph atlas through the data it hands out: layouts of quads and boxes, the one-byte
 * texels behind their texture coordinates, the list of missing characters and the version counter.
 * Laying out text can add glyphs to an atlas, even through a const reference. So tests of geometry
 * share one atlas, while tests of what a layout changes load their own and start from a known
 * state. The last test feeds the UTF-8 decoder by itself and needs no font.
 */
#include <gtest/gtest.h>

#include "platform/render/GlyphAtlas.h"

namespace ringshot::render {
namespace {

// Loaded on first use and kept for the whole program. Glyphs added by one test stay for the next,
// so a test must not count on this atlas being fresh.
const GlyphAtlas& atlas() {
    static std::unique_ptr<GlyphAtlas> shared = GlyphAtlas::load();
    return *shared;
}

TEST(GlyphAtlasTest, LoadsTheChainAndRefusesAMissingMainFont) {
    ASSERT_NE(GlyphAtlas::load(), nullptr) << "install fonts-inter and fonts-dejavu-core";
    EXPECT_EQ(atlas().fontCount(), 2u);
    EXPECT_EQ(GlyphAtlas::load({"/no/such/font.ttf"}), nullptr);
    const auto partial = GlyphAtlas::load({GlyphAtlas::kUiFont, "/no/such/fallback.ttf"});
    ASSERT_NE(partial, nullptr) << "a missing fallback is left out";
    EXPECT_EQ(partial->fontCount(), 1u);
    EXPECT_GT(atlas().ascent(), 0.0f);
    EXPECT_LT(atlas().descent(), 0.0f);
    const glm::vec2 solid = atlas().solidUv();
    // Texture coordinates run from 0 to 1, so multiplying by the size and truncating gives the
    // texel. Texels lie row by row, one byte each, hence y * width + x.
    const int sx = static_cast<int>(solid.x * atlas().width());
    const int sy = static_cast<int>(solid.y * atlas().height());
    EXPECT_EQ(atlas().pixels()[static_cast<std::size_t>(sy) * atlas().width() + sx], 255);
}

// The field is high inside the outline and low outside: the middle of an "I" stem is inside, the
// quad's corner (in the margin the field spreads into) outside.
TEST(GlyphAtlasTest, GlyphsAreDistanceFieldsAroundTheirOutline) {
    const TextLayout layout = atlas().layout("I", TextAlignment::Left);
    ASSERT_EQ(layout.quads.size(), 1u);
    const GlyphQuad& q = layout.quads[0];
    auto texel = [&](glm::vec2 uv) {
        // A coordinate of exactly 1 would give the index `width`, one past the last texel, so the
        // index is capped at width - 1; the rows are treated alike.
        const int x = std::min(static_cast<int>(uv.x * atlas().width()), atlas().width() - 1);
        const int y = std::min(static_cast<int>(uv.y * atlas().height()), atlas().height() - 1);
        return atlas().pixels()[static_cast<std::size_t>(y) * atlas().width() + x];
    };
    EXPECT_GT(texel((q.uvMin + q.uvMax) * 0.5f), 128);
    EXPECT_LT(texel(q.uvMin), 16);
    // The quad reaches the spread beyond the outline on each side.
    EXPECT_NEAR(layout.inkMin.x - q.min.x, atlas().spread(), 1.5f);
    EXPECT_NEAR(q.max.y - layout.inkMax.y, atlas().spread(), 1.5f);
}

TEST(GlyphAtlasTest, ShapingAppliesTheFontsKerning) {
    const float a = atlas().layout("A", TextAlignment::Left).boxMax.x;
    const float v = atlas().layout("V", TextAlignment::Left).boxMax.x;
    // In a left-aligned single line the right edge of the box serves as its width. Without kerning
    // the pair would be as wide as A and V added together.
    const float pair = atlas().layout("AV", TextAlignment::Left).boxMax.x;
    EXPECT_LT(pair, a + v - 1.0f) << "A and V are kerned closer together than their advances";
}

// An em dash is the UI font's own; a smiley only the fallback has; a CJK ideograph no font of the
// chain has: it shows as the missing-glyph box and is reported once.
TEST(GlyphAtlasTest, FallbackChainAndMissingCharacters) {
    auto fresh = GlyphAtlas::load();
    ASSERT_NE(fresh, nullptr);
    // An atlas with the UI font alone shows which font supplied a glyph: U+263A is missing here
    // but not in the full chain, so it must come from the fallback.
    const auto only = GlyphAtlas::load({GlyphAtlas::kUiFont});
    ASSERT_NE(only, nullptr);
    struct Case {
        const char* text;
        bool inChain;
        bool inUiFont;
    };
    const Case cases[] = {
        {"\xe2\x80\x94", true, true}, {"\xe2\x98\xba", true, false}, {"\xe4\xb8\x80", false, false}};
    for (const Case& c : cases) {
        const TextLayout layout = fresh->layout(c.text, TextAlignment::Left);
        EXPECT_EQ(layout.quads.size(), 1u) << c.text;
        // Taking the list also empties it, so each round sees only what its own layout missed.
        const std::vector<char32_t> missing = fresh->takeMissing();
        EXPECT_EQ(missing.empty(), c.inChain) << c.text;
        only->layout(c.text, TextAlignment::Left);
        EXPECT_EQ(only->takeMissing().empty(), c.inUiFont) << c.text;
    }
    // The loop has already reported this ideograph, so a second layout must add nothing to the
    // list, although everMissed still remembers it.
    fresh->layout("\xe4\xb8\x80 again", TextAlignment::Left);
    EXPECT_TRUE(fresh->takeMissing().empty()) << "each missing character is reported once";
    EXPECT_TRUE(fresh->everMissed(U'\u4e00'));
    EXPECT_FALSE(fresh->everMissed(U'\u263a'));
    EXPECT_TRUE(atlas().layout(" ", TextAlignment::Left).quads.empty());
}

TEST(GlyphAtlasTest, NewGlyphsBumpTheVersionAndKnownOnesDoNot) {
    auto fresh = GlyphAtlas::load();
    ASSERT_NE(fresh, nullptr);
    const std::uint64_t before = fresh->version();
    fresh->layout("Ring", TextAlignment::Left);
    const std::uint64_t after = fresh->version();
    EXPECT_GT(after, before);
    // The same four letters in another order: every glyph is already in the atlas, so the version
    // must stay put.
    fresh->layout("gRin", TextAlignment::Left);
    EXPECT_EQ(fresh->version(), after);
}

TEST(GlyphAtlasTest, AlignmentShiftsShorterLinesWithinTheWidestOne) {
    struct Case {
        TextAlignment alignment;
        // The part of the width difference by which the short line moves: with a slack of 20
        // units, centring shifts it by 10 and right alignment by 20.
        float slackShare;
    };
    const Case cases[] = {
        {TextAlignment::Left, 0.0f}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 1.0f}};
    const TextLayout reference = atlas().layout("ii", TextAlignment::Left);
    const TextLayout wide = atlas().layout("iiiiii", TextAlignment::Left);
    const float slack = wide.boxMax.x - reference.boxMax.x;
    for (const Case& c : cases) {
        const TextLayout layout = atlas().layout("ii\niiiiii", c.alignment);
        // Two quads for the first line and six for the second; the line break makes none. Quad 2
        // is therefore the first of the widest line.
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
    // Three lines are two steps apart from first to last, and each step is 1.5 line advances, so
    // the box reaches three advances lower than that of one line.
    EXPECT_NEAR(three.boxMin.y, one.boxMin.y - 2.0f * 1.5f * atlas().lineAdvance(), 1e-3f);
    ASSERT_EQ(three.quads.size(), 3u);
    EXPECT_GT(three.quads[0].min.y, three.quads[1].min.y);
    EXPECT_GT(three.quads[1].min.y, three.quads[2].min.y);
    // Outlines stay within the box (capital letters reach most of the way up to the ascent).
    EXPECT_LE(one.inkMax.y, 0.5f);
    EXPECT_GT(one.inkMax.y, -atlas().ascent() * 0.4f);
    EXPECT_GE(one.inkMin.y, one.boxMin.y);
    EXPECT_EQ(three.lines, 3);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    // In the last case 0xE2 announces a longer sequence but "(" cannot continue it: the lead byte
    // is replaced, "(" is kept, and the stray 0xA1 is replaced too. The literal with 0xFF is split
    // because "b" would otherwise be read as another hex digit of the escape.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xc3\xa9", U"\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x99\x82", U"\U0001F642"},
        {"a\xff"
         "b",
         U"a\uFFFDb"},
        {"\xc3", U"\uFFFD"},
        {"\xe2\x28\xa1", U"\uFFFD(\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace ringshot::render
