#include "menu/MenuIcons.h"

#include <cmath>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/MeshBuilder.h"

namespace ringshot {

namespace {

const vec3 kFront{0.0f, 0.0f, -1.0f};

vec3 at(const vec2& p) {
    return vec3(p, 0.0f);
}

// A bar of the given width from a to b (a convex quad).
void bar(render::MeshBuilder& builder, vec2 a, vec2 b, float width) {
    const vec2 along = glm::normalize(b - a);
    const vec2 side = vec2(-along.y, along.x) * (width * 0.5f);
    builder.polygon({at(a + side), at(b + side), at(b - side), at(a - side)}, kFront);
}

// A ring segment from angle `from` to `to` (radians), as quads.
void arc(render::MeshBuilder& builder, vec2 centre, float inner, float outer, float from, float to,
         int steps) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        builder.polygon({at(centre + d0 * inner), at(centre + d0 * outer), at(centre + d1 * outer),
                         at(centre + d1 * inner)},
                        kFront);
    }
}

void disc(render::MeshBuilder& builder, vec2 centre, float radius, int steps) {
    std::vector<vec3> corners;
    for (int i = 0; i < steps; ++i) {
        const float a = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(steps);
        corners.push_back(at(centre + vec2(std::cos(a), std::sin(a)) * radius));
    }
    builder.polygon(corners, kFront);
}

}  // namespace

MeshPtr MenuIcons::arrow(Direction direction) {
    render::MeshBuilder builder;
    const float turn = direction == Direction::Right  ? 0.0f
                       : direction == Direction::Up   ? 90.0f
                       : direction == Direction::Left ? 180.0f
                                                      : 270.0f;
    builder.setTransform(glm::mat4_cast(math::angleAxis(-turn, kFront)));
    // Pointing along +X: a head and a shaft.
    builder.polygon({at({0.5f, 0.0f}), at({0.0f, 0.45f}), at({0.0f, -0.45f})}, kFront);
    builder.polygon({at({-0.5f, 0.14f}), at({0.02f, 0.14f}), at({0.02f, -0.14f}), at({-0.5f, -0.14f})},
                    kFront);
    return builder.build("IconArrow");
}

MeshPtr MenuIcons::back() {
    render::MeshBuilder builder;
    // A head pointing left at the top, its shaft bending down and round to the right.
    builder.polygon({at({-0.5f, 0.2f}), at({-0.12f, 0.5f}), at({-0.12f, -0.1f})}, kFront);
    bar(builder, {-0.14f, 0.2f}, {0.12f, 0.2f}, 0.2f);
    arc(builder, {0.12f, -0.05f}, 0.15f, 0.35f, -math::kPi * 0.5f, math::kPi * 0.5f, 8);
    bar(builder, {0.12f, -0.3f}, {-0.3f, -0.3f}, 0.2f);
    return builder.build("IconBack");
}

MeshPtr MenuIcons::erase() {
    render::MeshBuilder builder;
    // The outline of a key whose point is at the left, drawn as bars, and a cross inside it: the sign
    // keyboards put on the key that deletes backwards (the bent arrow reads as "go back").
    const vec2 corners[] = {{-0.5f, 0.0f}, {-0.18f, 0.32f}, {0.5f, 0.32f}, {0.5f, -0.32f}, {-0.18f, -0.32f}};
    for (int i = 0; i < 5; ++i) bar(builder, corners[i], corners[(i + 1) % 5], 0.09f);
    for (const vec2& p : corners) disc(builder, p, 0.045f, 8);  // round joins
    bar(builder, {0.0f, -0.14f}, {0.28f, 0.14f}, 0.09f);
    bar(builder, {0.0f, 0.14f}, {0.28f, -0.14f}, 0.09f);
    return builder.build("IconErase");
}

MeshPtr MenuIcons::check() {
    render::MeshBuilder builder;
    bar(builder, {-0.45f, 0.02f}, {-0.12f, -0.32f}, 0.2f);
    bar(builder, {-0.19f, -0.32f}, {0.48f, 0.38f}, 0.2f);
    return builder.build("IconCheck");
}

MeshPtr MenuIcons::coin() {
    render::MeshBuilder builder;
    arc(builder, {0.0f, 0.0f}, 0.38f, 0.5f, 0.0f, 2.0f * math::kPi, 24);
    disc(builder, {0.0f, 0.0f}, 0.26f, 20);
    return builder.build("IconCoin");
}

MeshPtr MenuIcons::lock() {
    render::MeshBuilder builder;
    builder.polygon({at({-0.4f, 0.08f}), at({0.4f, 0.08f}), at({0.4f, -0.5f}), at({-0.4f, -0.5f})}, kFront);
    arc(builder, {0.0f, 0.12f}, 0.17f, 0.29f, 0.0f, math::kPi, 10);
    bar(builder, {-0.23f, 0.12f}, {-0.23f, 0.05f}, 0.12f);
    bar(builder, {0.23f, 0.12f}, {0.23f, 0.05f}, 0.12f);
    return builder.build("IconLock");
}

}  // namespace ringshot
