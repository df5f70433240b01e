#include <gtest/gtest.h>

#include "menu/ButtonLook.h"
#include "menu/MenuButton.h"
#include "menu/MenuIcons.h"
#include "menu/MenuPieces.h"
#include "menu/MenuStyle.h"
#include "menu/PanelMesh.h"
#include "menu/PanelTransition.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"

namespace ringshot {
namespace {

class MenuStyleTest : public ::testing::Test {
protected:
    MenuStyleTest() { Debug::setEcho(false); }
    World world;
};

// Every triangle of the flat parts faces the player (-Z): a wrong winding would be culled away. The
// plate also stays inside its outline, and the halo reaches its spread beyond it.
TEST_F(MenuStyleTest, PanelsAndIconsFaceThePlayerAndKeepTheirSize) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        vec2 reach;  // the largest |x|, |y| a vertex may have
    };
    const vec2 half(0.5f, 0.25f);
    const Case cases[] = {
        {"plate", PanelMesh::plate(half, 0.06f, 0.01f, 0.02f), half},
        {"halo", PanelMesh::halo(half, 0.06f, 0.05f, Color(0.0f, 0.0f, 0.0f, 0.5f)), half + vec2(0.05f)},
        {"arrow", MenuIcons::arrow(MenuIcons::Direction::Left), vec2(0.5f)},
        {"back", MenuIcons::back(), vec2(0.5f)},
        {"erase", MenuIcons::erase(), vec2(0.55f, 0.4f)},
        {"check", MenuIcons::check(), vec2(0.6f)},
        {"coin", MenuIcons::coin(), vec2(0.5f)},
        {"lock", MenuIcons::lock(), vec2(0.5f)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.mesh->indices.empty()) << c.name;
        int front = 0;
        for (std::size_t i = 0; i + 2 < c.mesh->indices.size(); i += 3) {
            const vec3 a = c.mesh->vertices[c.mesh->indices[i]].position;
            const vec3 b = c.mesh->vertices[c.mesh->indices[i + 1]].position;
            const vec3 d = c.mesh->vertices[c.mesh->indices[i + 2]].position;
            const vec3 facing = math::cross(b - a, d - a);
            if (std::abs(a.z - b.z) + std::abs(a.z - d.z) > 1e-6f) continue;  // a plate's sides
            EXPECT_LT(facing.z, 0.0f) << c.name << " triangle " << i / 3 << " faces away";
            ++front;
        }
        EXPECT_GT(front, 0) << c.name;
        for (const MeshVertex& v : c.mesh->vertices) {
            EXPECT_LE(std::abs(v.position.x), c.reach.x + 1e-4f) << c.name;
            EXPECT_LE(std::abs(v.position.y), c.reach.y + 1e-4f) << c.name;
        }
    }
    // The arrow turns with its direction: pointing left, its tip (a single point on the axis) is the
    // leftmost vertex and its shaft's square end the rightmost.
    const MeshPtr left = MenuIcons::arrow(MenuIcons::Direction::Left);
    const MeshVertex* tip = &left->vertices.front();
    const MeshVertex* tail = &left->vertices.front();
    for (const MeshVertex& v : left->vertices) {
        if (v.position.x < tip->position.x) tip = &v;
        if (v.position.x > tail->position.x) tail = &v;
    }
    EXPECT_NEAR(tip->position.x, -0.5f, 1e-4f);
    EXPECT_NEAR(tip->position.y, 0.0f, 1e-4f);
    EXPECT_GT(std::abs(tail->position.y), 0.1f);
}

// The plate takes the fill of the button's state: a press shows at once, the rest fade in; a disabled
// button dims its label.
TEST_F(MenuStyleTest, AButtonsPlateFollowsItsVisualState) {
    GameObject* root = MenuPieces::pointable("Button", nullptr, vec3(0.0f));
    auto* button = root->AddComponent<MenuButton>();
    ButtonLook* look =
        MenuPieces::buttonPlate(root, root->transform(), MenuPieces::kButtonHalfExtents, button);
    TextMesh* label = MenuPieces::label("Label", root->transform(), "Play", MenuStyle::kBodyLine);
    look->labels.emplace_back(label);
    world.runFrame();
    EXPECT_EQ(look->currentFill(), MenuStyle::kButtonFill);
    EXPECT_EQ(look->plate->tint(), MenuStyle::kButtonFill);

    struct Step {
        const char* what;
        bool pointed, pushed, disabled;
        Color fill;
    };
    const Step steps[] = {
        {"pointed", true, false, false, MenuStyle::kButtonPointed},
        {"pressed", true, true, false, MenuStyle::kButtonPressed},
        {"released", true, false, false, MenuStyle::kButtonPointed},
        {"left", false, false, false, MenuStyle::kButtonFill},
        {"disabled", false, false, true, MenuStyle::kButtonDisabled},
    };
    for (const Step& step : steps) {
        button->pointedNow = step.pointed;
        button->pushed = step.pushed;
        button->disabled = step.disabled;
        world.runFrame();
        if (step.pushed) {
            EXPECT_EQ(look->currentFill(), step.fill) << "a press shows in its first frame";
        }
        world.runFor(0.5);
        EXPECT_LT(glm::length(look->currentFill() - step.fill), 1e-3f) << step.what;
        EXPECT_LT(glm::length(look->plate->tint() - step.fill), 1e-3f) << step.what;
        EXPECT_EQ(label->color().w < 1.0f, step.disabled) << step.what;
    }
}

// A menu grows in from a little smaller to exactly its own scale within the opening time; closing
// shrinks it and only then runs what the close leads to.
TEST_F(MenuStyleTest, PanelsEaseInAndOutAroundTheirOwnScale) {
    GameObject* menu = GameObject::Create("Menu");
    menu->transform()->setLocalScale(vec3(0.8f));
    auto* transition = menu->AddComponent<PanelTransition>();
    EXPECT_NEAR(menu->transform()->localScale().x, 0.8f * MenuStyle::kPanelOpenFrom, 1e-5f);
    world.runFor(MenuStyle::kPanelOpenTime * 0.5f);
    const float halfway = menu->transform()->localScale().x;
    EXPECT_GT(halfway, 0.8f * (MenuStyle::kPanelOpenFrom + 1.0f) * 0.5f)
        << "eased out: past the middle at half time";
    EXPECT_LT(halfway, 0.8f);
    world.runFor(MenuStyle::kPanelOpenTime);
    EXPECT_EQ(menu->transform()->localScale(), vec3(0.8f));
    EXPECT_FALSE(transition->moving());

    int closed = 0;
    transition->close([&] { ++closed; });
    world.runFrame();
    EXPECT_EQ(closed, 0);
    EXPECT_LT(menu->transform()->localScale().x, 0.8f);
    world.runFor(MenuStyle::kPanelOpenTime);
    EXPECT_EQ(closed, 1);
    menu->SetActive(false);
    transition->close([&] { ++closed; });
    EXPECT_EQ(closed, 2) << "an inactive menu closes at once";
}

}  // namespace
}  // namespace ringshot
