// The window rectangles of pointable elements and the trace lines a window test follows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/PointableTrace.h"
#include "app/WindowRect.h"
#include "menu/MenuButton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace ringshot {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class Pointables : public ::testing::Test {
protected:
    Pointables() {
        Debug::setEcho(false);
        GameObject* head = GameObject::Create("MainCamera");
        head->setTag("MainCamera");
        camera = head->AddComponent<Camera>();
        camera->setFieldOfView(70.0f);
        camera->setAspect(static_cast<float>(kWidth) / kHeight);
    }

    // A menu button 2.5 units ahead, its label on it.
    MenuButton* button(const std::string& text, const vec3& position) {
        GameObject* object = GameObject::Create(text + "Button");
        object->transform()->setPosition(position);
        object->AddComponent<BoxCollider>()->size = vec3(0.68f, 0.24f, 0.04f);
        GameObject::Create("Label", object->transform())->AddComponent<TextMesh>()->setText(text);
        return object->AddComponent<MenuButton>();
    }

    // What the camera's ray through a window pixel hits first.
    const Collider* hitAt(int x, int y) const {
        const vec3 origin = camera->transform()->position();
        const vec3 through = camera->ViewportToWorldPoint(
            {(static_cast<float>(x) + 0.5f) / kWidth, 1.0f - (static_cast<float>(y) + 0.5f) / kHeight, 1.0f});
        RaycastHit hit;
        return Physics::Raycast(origin, math::normalize(through - origin), hit, 10.0f) ? hit.collider
                                                                                       : nullptr;
    }

    World world;
    Camera* camera = nullptr;
};

// The rectangle is where the button is on screen: its centre and just inside its corners the ray
// under the mouse hits it, just outside it does not; up on the screen is up in the world.
TEST_F(Pointables, ARectangleCoversWhatTheRayUnderThePointerHits) {
    camera->transform()->setLocalEulerAngles({0.0f, 20.0f, 0.0f});
    const struct {
        vec3 position;
        vec3 euler;
    } cases[] = {
        {{0.0f, 0.0f, 2.5f}, {0, 0, 0}}, {{1.3f, 0.9f, 2.5f}, {0, 20, 0}}, {{0.2f, -0.8f, 2.0f}, {30, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position.x);
        GameObject* object = GameObject::Create("Box");
        object->transform()->setPosition(camera->transform()->TransformPoint(c.position));
        object->transform()->setRotation(camera->transform()->rotation() *
                                         math::euler(c.euler.x, c.euler.y, c.euler.z));
        auto* box = object->AddComponent<BoxCollider>();
        box->size = vec3(0.68f, 0.24f, 0.04f);
        const auto rect = WindowRect::ofCollider(*camera, *box, kWidth, kHeight);
        ASSERT_TRUE(rect);
        EXPECT_EQ(hitAt(rect->centreX(), rect->centreY()), box);
        EXPECT_EQ(hitAt(rect->x0 - 2, rect->centreY()), nullptr);
        EXPECT_EQ(hitAt(rect->x1 + 2, rect->centreY()), nullptr);
        EXPECT_EQ(hitAt(rect->centreX(), rect->y0 - 2), nullptr);
        EXPECT_EQ(hitAt(rect->centreX(), rect->y1 + 2), nullptr);
        if (c.position.y > 0.5f) {
            EXPECT_LT(rect->centreY(), kHeight / 2) << "above the eye is high in the window";
        }
        Destroy(object);
        world.runFrame();
    }
}

TEST_F(Pointables, WhatIsBehindTheEyeOrOutsideTheWindowHasNoRectangleAndTheEdgeCutsIt) {
    GameObject* object = GameObject::Create("Ball");
    auto* ball = object->AddComponent<SphereCollider>();
    const struct {
        vec3 position;
        bool shown;
    } cases[] = {{{0, 0, -2}, false}, {{8, 0, 2}, false}, {{0, 0, 0.05f}, false}, {{0, 0, 3}, true}};
    for (const auto& c : cases) {
        object->transform()->setPosition(c.position);
        EXPECT_EQ(WindowRect::ofCollider(*camera, *ball, kWidth, kHeight).has_value(), c.shown)
            << c.position.z;
    }
    object->transform()->setPosition({3.4f, 0.0f, 3.0f});  // partly out on the right
    const auto cut = WindowRect::ofCollider(*camera, *ball, kWidth, kHeight);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->x1, kWidth);
    EXPECT_EQ(cut->text(), std::to_string(cut->x0) + "," + std::to_string(cut->y0) + "," +
                               std::to_string(kWidth) + "," + std::to_string(cut->y1));
}

// The list is printed when it changes and has come to rest, the pointed element's own growing does not
// print it again, and pointing and completed presses are printed as they happen.
TEST_F(Pointables, TheTracePrintsTheListPointingAndPresses) {
    std::ostringstream out;
    PointableTrace trace(out);
    MenuButton* play = button("Play", {-0.4f, 0.2f, 2.5f});
    MenuButton* shop = button("Shop", {0.4f, -0.2f, 2.5f});
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
            trace.afterFrame(world, kWidth, kHeight);
        }
        std::string text = out.str();
        out.str("");
        return text;
    };
    const std::string list = frames(4);
    const auto rect = [&](MenuButton* b) {
        return WindowRect::ofCollider(*camera, *b->GetComponent<Collider>(), kWidth, kHeight)->text();
    };
    EXPECT_EQ(list, "buttons 2\nbutton Play " + rect(play) + "\nbutton Shop " + rect(shop) + "\n");
    EXPECT_EQ(frames(5), "") << "nothing changed";

    play->PointerEnter();
    play->transform()->setLocalScale(vec3(1.1f));  // its own motion while pointed
    EXPECT_EQ(frames(4), "pointed Play\n");
    play->PointerPush();
    play->PointerRelease();
    shop->PointerEnter();
    play->PointerLeave();
    play->transform()->setLocalScale(vec3(1.0f));
    EXPECT_EQ(frames(4), "pressed Play\npointed Shop\n");
    shop->PointerLeave();
    EXPECT_EQ(frames(1), "pointed -\n");

    // A moving layout: printed once at rest, or every half second while it keeps moving.
    for (int i = 0; i < 40; ++i) {
        shop->transform()->setPosition({0.4f + 0.01f * static_cast<float>(i), -0.2f, 2.5f});
        frames(1);
    }
    const std::string settled = frames(4);
    EXPECT_EQ(settled, "buttons 2\nbutton Play " + rect(play) + "\nbutton Shop " + rect(shop) + "\n");

    shop->gameObject()->SetActive(false);
    EXPECT_EQ(frames(4), "buttons 1\nbutton Play " + rect(play) + "\n");
}

}  // namespace
}  // namespace ringshot
