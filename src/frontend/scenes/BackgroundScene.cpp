#include "frontend/scenes/BackgroundScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "frontend/info/BackgroundSkyFade.h"
#include "menu/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneBuildContext.h"

namespace ringshot {

namespace {

constexpr float kSkyRadius = 80.0f;
constexpr int kSkyBands = 32;
constexpr int kSkySegments = 48;
constexpr float kHiddenBelow = 25.0f * math::kDeg2Rad;

const vec4 kZenith{0.07f, 0.05f, 0.24f, 1.0f};
const vec4 kHorizon{0.52f, 0.38f, 0.62f, 1.0f};
const vec4 kNadir{0.03f, 0.03f, 0.09f, 1.0f};

// Sky colour by the sine of the elevation: the glow hugs the horizon and fades fast below it.
vec4 skyColor(float sinElevation) {
    if (sinElevation >= 0.0f) return math::lerp(kHorizon, kZenith, std::pow(sinElevation, 0.45f));
    return math::lerp(kHorizon, kNadir, std::pow(-sinElevation, 0.3f));
}

vec3 onSphere(float elevation, float azimuth) {
    return vec3(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                std::cos(elevation) * std::cos(azimuth));
}

// The sky's dome of `radius`, in the sky's colours or plain white (the fade's veil, coloured by its tint).
MeshPtr skyDome(float radius, bool white, const std::string& name) {
    render::MeshBuilder builder;
    for (int band = 0; band < kSkyBands; ++band) {
        const float e0 = -math::kPi / 2 + math::kPi * static_cast<float>(band) / kSkyBands;
        const float e1 = -math::kPi / 2 + math::kPi * static_cast<float>(band + 1) / kSkyBands;
        // The floor hides the sky from about 7 degrees below the horizon down (for eyes near the
        // middle); bands wholly below kHiddenBelow (a margin for a moving head) are never seen, and
        // drawing them under the floor cost a layer of pixels over half the view.
        if (e1 < -kHiddenBelow) continue;
        builder.setColor(white ? vec4(1.0f) : skyColor(std::sin((e0 + e1) * 0.5f)));
        for (int segment = 0; segment < kSkySegments; ++segment) {
            const float a0 = 2.0f * math::kPi * static_cast<float>(segment) / kSkySegments;
            const float a1 = 2.0f * math::kPi * static_cast<float>(segment + 1) / kSkySegments;
            const vec3 inward = -onSphere((e0 + e1) * 0.5f, (a0 + a1) * 0.5f);
            std::vector<vec3> corners{onSphere(e0, a0) * radius, onSphere(e0, a1) * radius,
                                      onSphere(e1, a1) * radius, onSphere(e1, a0) * radius};
            // The poles close in triangles.
            if (band == 0)
                corners.erase(corners.begin() + 1);
            else if (band == kSkyBands - 1)
                corners.pop_back();
            builder.polygon(corners, inward);
        }
    }
    return builder.build(name);
}

// The floor's shade by the distance from the middle, as the key light and the rim of a lit floor give it
// to the eye above the middle (darker below, brighter toward the horizon). Baked into the vertices: the
// floor fills half the view, and lighting it per pixel cost more than the rest of the title together on
// a software rasteriser.
vec4 floorColor(float radius) {
    struct Stop {
        float radius;
        vec3 rgb;  // 0-255
    };
    static constexpr Stop kStops[] = {{0.0f, {24, 21, 48}}, {2.3f, {27, 24, 51}}, {3.2f, {32, 29, 57}},
                                      {4.1f, {38, 36, 65}}, {5.1f, {43, 41, 72}}, {10.3f, {60, 58, 93}},
                                      {14.0f, {63, 62, 98}}};
    std::size_t i = 1;
    while (i + 1 < std::size(kStops) && kStops[i].radius < radius) ++i;
    const float t =
        std::clamp((radius - kStops[i - 1].radius) / (kStops[i].radius - kStops[i - 1].radius), 0.0f, 1.0f);
    return vec4(math::lerp(kStops[i - 1].rgb, kStops[i].rgb, t) / 255.0f, 1.0f);
}

// Flat bands of one shade each; few and large, as a software rasteriser pays for every triangle.
MeshPtr shadedFloor(float outer, const std::string& name) {
    constexpr int kBands = 20;
    constexpr int kSegments = 64;
    render::MeshBuilder builder;
    for (int band = 0; band < kBands; ++band) {
        const float r0 = outer * static_cast<float>(band) / kBands,
                    r1 = outer * static_cast<float>(band + 1) / kBands;
        builder.setColor(floorColor((r0 + r1) * 0.5f));
        for (int segment = 0; segment < kSegments; ++segment) {
            const float a0 = 2.0f * math::kPi * static_cast<float>(segment) / kSegments;
            const float a1 = 2.0f * math::kPi * static_cast<float>(segment + 1) / kSegments;
            const vec3 d0(std::sin(a0), 0.0f, std::cos(a0)), d1(std::sin(a1), 0.0f, std::cos(a1));
            if (band == 0)
                builder.polygon({vec3(0.0f), d0 * r1, d1 * r1}, vec3(0.0f, 1.0f, 0.0f));
            else
                builder.polygon({d0 * r0, d0 * r1, d1 * r1, d1 * r0}, vec3(0.0f, 1.0f, 0.0f));
        }
    }
    return builder.build(name);
}

// Flat on the floor, facing up.
MeshPtr floorRing(float inner, float outer, const std::string& name) {
    render::MeshBuilder builder;
    builder.setTransform(glm::mat4_cast(math::euler(-90.0f, 0.0f, 0.0f)));
    builder.ring(inner, outer, 0.0f, 0.002f, 96);
    return builder.build(name);
}

}  // namespace

void buildBackground(SceneBuildContext&) {
    // The player's eyes are at the world origin; the floor lies one standing eye height below.
    GameObject* root = GameObject::Create("Background");
    root->transform()->setLocalPosition(vec3(0.0f, -1.6f, 0.0f));
    MenuPieces::shape("Sky", root->transform(), skyDome(kSkyRadius, false, "BackgroundSky"),
                      MenuPieces::material(MaterialKind::Unlit, Color(1.0f), "BackgroundSky"));
    GameObject* veil = MenuPieces::shape(
        "SkyFade", root->transform(), skyDome(kSkyRadius * 0.9f, true, "BackgroundSkyFade"),
        MenuPieces::material(MaterialKind::Backdrop, Color(1.0f, 1.0f, 1.0f, 0.0f), "BackgroundSkyFade"));
    root->AddComponent<BackgroundSkyFade>()->veil = veil->GetComponent<MeshRenderer>();
    MenuPieces::shape("Floor", root->transform(), shadedFloor(14.0f, "BackgroundFloor"),
                      MenuPieces::material(MaterialKind::Unlit, Color(1.0f), "BackgroundFloor"),
                      vec3(0.0f, -0.01f, 0.0f));
    MaterialPtr glow =
        MenuPieces::material(MaterialKind::Additive, Color(0.35f, 0.3f, 0.7f, 0.35f), "FloorRing");
    for (int i = 1; i <= 6; ++i) {
        const float radius = 2.0f * static_cast<float>(i);
        MenuPieces::shape("FloorRing" + std::to_string(i), root->transform(),
                          floorRing(radius - 0.015f, radius + 0.015f, "FloorRing"), glow);
    }
}

}  // namespace ringshot
