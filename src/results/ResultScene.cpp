#include "results/ResultScene.h"

#include <memory>
#include <string>
#include <vector>

#include "frontend/menu/ResultMenuButton.h"
#include "frontend/menu/UIStateSwitch.h"
#include "frontend/menu/UISwitchGroup.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"
#include "results/KeyButton.h"
#include "results/KeyController.h"
#include "results/PuzzleRResult.h"
#include "results/PuzzleRankingRowTextMeshView.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"

namespace ringshot {

namespace {

// Menus stand 2.5 units in front of the player with identity rotation (their +Z points away from the
// player, so their text reads the right way round), slightly below eye level.
constexpr float kMenuDistance = 2.5f;
constexpr float kBodyLine = 0.12f;
constexpr float kHeadingLine = 0.24f;
constexpr float kRowLine = 0.085f;
constexpr float kRowPitch = 0.105f;
constexpr int kRows = 10;

const Color kPanelColor{0.1f, 0.12f, 0.3f, 1.0f};
const Color kButtonColor{0.2f, 0.26f, 0.5f, 1.0f};
const Color kKeyColor{0.85f, 0.87f, 0.95f, 1.0f};
const Color kHeadingColor{1.0f, 0.93f, 0.7f, 1.0f};
const Color kCursorColor{1.0f, 0.75f, 0.3f, 0.45f};
const vec3 kButtonHalf{0.34f, 0.12f, 0.02f};
const vec3 kKeyHalf{0.065f, 0.065f, 0.015f};

MaterialPtr material(MaterialKind kind, const Color& color, const std::string& name) {
    auto made = std::make_shared<Material>(kind, name);
    made->setColor(color);
    return made;
}

MeshPtr box(const vec3& halfExtents, const std::string& name) {
    render::MeshBuilder builder;
    builder.box(vec3(0.0f), halfExtents);
    return builder.build(name);
}

GameObject* shape(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr look,
                  const vec3& localPosition = vec3(0.0f)) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    renderer->setSharedMaterial(std::move(look));
    return object;
}

TextMesh* label(const std::string& name, Transform* parent, const std::string& text, float lineHeight,
                const Color& color = Color(1.0f), const vec3& localPosition = vec3(0.0f),
                TextAlignment alignment = TextAlignment::Center) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->setText(text);
    const bool left = alignment == TextAlignment::Left;
    const bool right = alignment == TextAlignment::Right;
    mesh->setAnchor(left ? TextAnchor::MiddleLeft : right ? TextAnchor::MiddleRight : TextAnchor::MiddleCenter);
    mesh->setAlignment(alignment);
    mesh->setFontSize(TextMesh::kDefaultFontSize);
    mesh->setCharacterSize(lineHeight * 10.0f / static_cast<float>(TextMesh::kDefaultFontSize));
    mesh->setColor(color);
    return mesh;
}

TransformRecord pose(const vec3& position, float scale = 1.0f, const vec3& euler = vec3(0.0f)) {
    return TransformRecord{position, vec3(scale), euler};
}

// A panel that moves with the screen's mode; poses for modes 0 (before the first SetState) to 3.
UIStateSwitch* switched(GameObject* object, std::vector<TransformRecord> poses) {
    auto* panel = object->AddComponent<UIStateSwitch>();
    panel->StateTransform = std::move(poses);
    return panel;
}

AudioSource* keySound(Transform* parent, const char* clip) {
    GameObject* object = GameObject::Create(clip, parent);
    auto* source = object->AddComponent<AudioSource>();
    source->setClip(SoundLibrary::clip(clip));
    if (AudioEngine* audio = AudioEngine::current()) source->setOutputAudioMixerGroup(audio->mixer().findGroup("SFX"));
    return source;
}

PuzzleResultTextView* resultPanel(Transform* parent) {
    GameObject* panel = GameObject::Create("ResultPanel", parent);
    shape("Board", panel->transform(), box(vec3(0.8f, 0.42f, 0.02f), "ResultBoard"),
          material(MaterialKind::Lit, kPanelColor, "ResultBoard"), vec3(0.0f, 0.0f, 0.05f));
    label("Heading", panel->transform(), "RESULT", kHeadingLine, kHeadingColor, vec3(0.0f, 0.27f, -0.01f));
    label("ScoreCaption", panel->transform(), "SCORE", kBodyLine, Color(0.8f, 0.85f, 1.0f, 1.0f),
          vec3(-0.6f, 0.04f, -0.01f), TextAlignment::Left);
    label("TimeCaption", panel->transform(), "TIME", kBodyLine, Color(0.8f, 0.85f, 1.0f, 1.0f),
          vec3(-0.6f, -0.2f, -0.01f), TextAlignment::Left);
    auto* view = panel->AddComponent<PuzzleResultTextView>();
    view->Score = label("Score", panel->transform(), "", kHeadingLine * 0.8f, Color(1.0f), vec3(0.6f, 0.04f, -0.01f),
                        TextAlignment::Right);
    view->PlayTime = label("PlayTime", panel->transform(), "", kHeadingLine * 0.8f, Color(1.0f),
                           vec3(0.6f, -0.2f, -0.01f), TextAlignment::Right);
    switched(panel, {pose(vec3(0.0f, 1.4f, 0.3f), 0.0f), pose(vec3(0.0f, 1.4f, 0.0f)),
                     pose(vec3(0.0f, 2.3f, 0.4f), 0.0f), pose(vec3(0.0f, 2.3f, 0.4f), 0.0f)});
    return view;
}

// Columns of a row, from the left: rank, name, score, play time, date.
struct Column {
    const char* name;
    float x;
    TextAlignment alignment;
};
constexpr Column kColumns[] = {
    {"Rank", -0.86f, TextAlignment::Right}, {"Name", -0.74f, TextAlignment::Left},
    {"Score", 0.12f, TextAlignment::Right}, {"Time", 0.5f, TextAlignment::Right},
    {"Date", 0.9f, TextAlignment::Right},
};

PuzzleRankingView* rankingPanel(Transform* parent, Ref<GameObject>& cursor) {
    GameObject* panel = GameObject::Create("RankingPanel", parent);
    shape("Board", panel->transform(), box(vec3(1.0f, 0.72f, 0.02f), "RankingBoard"),
          material(MaterialKind::Lit, kPanelColor, "RankingBoard"), vec3(0.0f, 0.0f, 0.05f));
    label("Heading", panel->transform(), "RANKING", kHeadingLine, kHeadingColor, vec3(0.0f, 0.6f, -0.01f));
    const char* captions[] = {"", "NAME", "SCORE", "TIME", "DATE"};
    for (int c = 0; c < 5; ++c)
        label(std::string(kColumns[c].name) + "Caption", panel->transform(), captions[c], kRowLine * 0.8f,
              Color(0.8f, 0.85f, 1.0f, 1.0f), vec3(kColumns[c].x, 0.45f, -0.01f), kColumns[c].alignment);

    GameObject* rows = GameObject::Create("Rows", panel->transform());
    rows->transform()->setLocalPosition(vec3(0.0f, 0.0f, -0.01f));
    auto* view = rows->AddComponent<PuzzleRankingView>();
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = GameObject::Create("Row" + std::to_string(i + 1), rows->transform());
        row->transform()->setLocalPosition(vec3(0.0f, 0.35f - kRowPitch * static_cast<float>(i), 0.0f));
        auto* rowView = row->AddComponent<PuzzleRankingRowTextMeshView>();
        TextMesh* labels[5];
        for (int c = 0; c < 5; ++c)
            labels[c] = label(kColumns[c].name, row->transform(), "", kRowLine, Color(1.0f),
                              vec3(kColumns[c].x, 0.0f, 0.0f), kColumns[c].alignment);
        rowView->RankLabel = labels[0];
        rowView->NameLabel = labels[1];
        rowView->ScoreLabel = labels[2];
        rowView->TimeLabel = labels[3];
        rowView->DateLabel = labels[4];
        view->Rows.push_back(rowView);
    }
    // A sibling of the rows, so that a row's local position is the cursor's.
    GameObject* marker = GameObject::Create("RankCursor", rows->transform());
    shape("Bar", marker->transform(), box(vec3(0.97f, kRowPitch * 0.45f, 0.004f), "RankCursorBar"),
          material(MaterialKind::Additive, kCursorColor, "RankCursorBar"), vec3(0.0f, 0.0f, 0.02f));
    label("Arrow", marker->transform(), ">", kRowLine, kCursorColor, vec3(-0.95f, 0.0f, 0.0f));
    cursor = marker;

    switched(panel, {pose(vec3(0.0f, 1.4f, 0.3f), 0.0f), pose(vec3(0.0f, 1.4f, 0.6f), 0.0f),
                     pose(vec3(0.0f, 1.45f, 0.0f)), pose(vec3(0.0f, 1.75f, 0.25f), 0.8f)});
    return view;
}

// Rows of the keyboard; "←" deletes (its cap reads DEL: the text font has no arrow) and "Done" ends.
const std::vector<std::vector<std::string>>& keyRows() {
    static const std::vector<std::vector<std::string>> rows = [] {
        std::vector<std::vector<std::string>> made;
        for (const char* line : {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"}) {
            std::vector<std::string> keys;
            for (const char* c = line; *c; ++c) keys.emplace_back(1, *c);
            made.push_back(std::move(keys));
        }
        made[2].emplace_back(KeyController::kDeleteKey);
        made[3].emplace_back(KeyController::kDoneKey);
        return made;
    }();
    return rows;
}

void key(Transform* parent, KeyController* keyboard, const std::string& text, const vec3& position, float width) {
    GameObject* object = GameObject::Create(text, parent);
    object->setLayer(Layers::KeyButton);
    object->transform()->setLocalPosition(position);
    const vec3 half(kKeyHalf.x * width, kKeyHalf.y, kKeyHalf.z);
    object->AddComponent<BoxCollider>()->size = half * 2.0f;
    GameObject* cap = shape("Cap", object->transform(), box(half, "KeyCap"),
                            material(MaterialKind::Lit, kKeyColor, "KeyCap"));
    const std::string shown = text == KeyController::kDeleteKey ? std::string("DEL") : text;
    label("Label", cap->transform(), shown, kKeyHalf.y * 1.1f, Color(0.08f, 0.08f, 0.2f, 1.0f),
          vec3(0.0f, 0.0f, -half.z - 0.003f));
    auto* button = object->AddComponent<KeyButton>();
    button->Keyboard = keyboard;
    button->KeyLayer = cap->transform();
}

KeyController* keyboard(Transform* parent) {
    GameObject* root = GameObject::Create("Keyboard", parent);
    // Below the table and nearer, tilted up towards the player like a desk.
    root->transform()->setLocalPosition(vec3(0.0f, 0.9f, -0.5f));
    root->transform()->setLocalEulerAngles(vec3(30.0f, 0.0f, 0.0f));
    auto* controller = root->AddComponent<KeyController>();
    shape("Board", root->transform(), box(vec3(0.85f, 0.42f, 0.015f), "KeyboardBoard"),
          material(MaterialKind::Lit, kPanelColor, "KeyboardBoard"), vec3(0.0f, -0.03f, 0.03f));
    controller->RankText = label("RankText", root->transform(), "", kBodyLine, kHeadingColor,
                                 vec3(-0.45f, 0.3f, -0.01f));
    controller->TargetText = label("TargetText", root->transform(), "", kBodyLine * 1.2f, Color(1.0f),
                                   vec3(0.15f, 0.3f, -0.01f));
    controller->Type1 = keySound(root->transform(), "KEY_TYPE1");
    controller->Type2 = keySound(root->transform(), "KEY_TYPE2");

    constexpr float pitch = 0.15f;
    const auto& rows = keyRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float y = 0.15f - pitch * static_cast<float>(r);
        float x = -pitch * 4.5f + pitch * 0.25f * static_cast<float>(r);
        for (const std::string& text : rows[r]) {
            const float width = text.size() > 3 ? 2.0f : 1.0f;
            const float advance = pitch * (width - 1.0f) * 0.5f;
            key(root->transform(), controller, text, vec3(x + advance, y, 0.0f), width);
            x += pitch + advance * 2.0f;
        }
    }
    return controller;
}

}  // namespace

void buildResultScene(SceneBuildContext& context) {
    GameObject* root = GameObject::Create("ResultScreen");
    root->transform()->setLocalPosition(vec3(0.0f, 0.0f, kMenuDistance));
    auto* screen = root->AddComponent<PuzzleRResult>();
    auto* group = root->AddComponent<UISwitchGroup>();
    screen->m_UISwitch = group;
    Ref<PuzzleRResult> target(screen);
    Ref<Transform> node(root->transform());

    // The panels in pieces, so the background read spreads over frames.
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        PuzzleRResult* result = target.get();
        result->m_ResultView = resultPanel(node.get());
        Ref<GameObject> cursor;
        result->m_RankingView = rankingPanel(node.get(), cursor);
        result->RankCursor = cursor;
    });
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        target->m_Keyboard = keyboard(node.get());
    });
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        GameObject* next = GameObject::Create("NextButton", node.get());
        next->setLayer(Layers::UI);
        next->AddComponent<BoxCollider>()->size = kButtonHalf * 2.0f;
        GameObject* move = GameObject::Create("Move", next->transform());
        shape("Panel", move->transform(), box(kButtonHalf, "ButtonPanel"),
              material(MaterialKind::Lit, kButtonColor, "ResultButton"));
        label("Label", move->transform(), "Next", kBodyLine, Color(1.0f), vec3(0.0f, 0.0f, -kButtonHalf.z - 0.005f));
        auto* button = next->AddComponent<ResultMenuButton>();
        button->m_MoveTransform = move->transform();
        button->m_Action.add([target] {
            if (target) target->Next();
        });
        switched(next, {pose(vec3(0.0f, 0.8f, 0.3f), 0.0f), pose(vec3(0.0f, 0.85f, 0.0f)),
                        pose(vec3(0.0f, 0.55f, 0.0f)), pose(vec3(0.0f, 0.55f, 0.3f), 0.0f)});

        std::vector<Ref<UIStateSwitch>> panels;
        for (const char* name : {"ResultPanel", "RankingPanel", "NextButton"})
            if (Transform* panel = node->Find(name))
                if (auto* change = panel->GetComponent<UIStateSwitch>()) panels.emplace_back(change);
        if (auto* group = target->GetComponent<UISwitchGroup>()) group->mUISwitchs = std::move(panels);
    });
}

void registerResultScene(SceneRegistry& registry) { registry.add(std::string(kResultScene), buildResultScene); }

}  // namespace ringshot
