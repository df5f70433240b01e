/*
 * Builds the result scene in code: an inactive online screen, then the local screen that leads to
 * it. Each builder makes its root and screen component at once and queues the panels, keyboard and
 * buttons as deferred steps, which fill in the component's references. Later steps use what
 * earlier ones made, so their order matters; groupPanels comes last, when the screen's pieces
 * exist. The pose lists have one entry per mode, 0 to 3, and must stay in line with the modes of
 * the screen they belong to.
 */
#include "results/ResultScene.h"

#include <string>
#include <vector>

#include "content/audio/SoundLibrary.h"
#include "frontend/flow/GameSceneLoader.h"
#include "menu/ButtonLook.h"
#include "menu/MenuPieces.h"
#include "menu/ScreenZoom.h"
#include "menu/UISwitchGroup.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"
#include "results/KeyButton.h"
#include "results/KeyController.h"
#include "results/PlatformResult.h"
#include "results/PuzzleRResult.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultFlourish.h"
#include "results/ResultScenePieces.h"

namespace ringshot {

namespace {

using namespace resultpieces;

// The screens stand 2.5 units in front of the player. Their panels are laid out from a floor 1.45 below
// the eyes, which puts the ranking table's centre at eye level.
constexpr float kMenuDistance = 2.5f;
// Both roots sit at this height, so a panel posed at 1.45 ends up at 0 and a button at 0.25 ends
// up at -1.2.
constexpr float kMenuFloor = -1.45f;
// The keyboard is nearer than the screens (about 1.8 units): its text can be that much smaller.
constexpr float kKeyLine = MenuStyle::kBodyLine * 1.8f / 2.5f + 0.012f;
// Half sizes of a key. The height and depth are used as they are; key() works out the half width
// from the pitch.
const vec3 kKeyHalf{0.064f, 0.064f, 0.015f};
// Distance between the centres of neighbouring single keys, and also between rows.
constexpr float kKeyPitch = 0.17f;
// Taken off both sides of a cap, so that two neighbours still stand apart when pointed at.
constexpr float kKeyGap = 0.012f;
// Room kept between a key's letter and its cap's edge.
constexpr float kKeyCapInset = 0.01f;
// The list's page buttons: room between them for one to grow by its pointed scale.
const vec3 kListButtonHalf{0.22f, 0.1f, 0.02f};

// Makes a child object named after the clip, with its source routed to the "SFX" mixer group.
// Without a running audio engine the source is still made, just not routed. The banner's sound
// comes from here too.
AudioSource* keySound(Transform* parent, const char* clip) {
    GameObject* object = GameObject::Create(clip, parent);
    auto* source = object->AddComponent<AudioSource>();
    source->setClip(SoundLibrary::clip(clip));
    if (AudioEngine* audio = AudioEngine::current())
        source->setOutputAudioMixerGroup(audio->mixer().findGroup("SFX"));
    return source;
}

// Rows of the keyboard; "←" deletes (its cap shows the back-arrow icon) and "Done" ends.
const std::vector<std::vector<std::string>>& keyRows() {
    // Built once, on the first call; the reference handed out stays valid afterwards.
    static const std::vector<std::vector<std::string>> rows = [] {
        std::vector<std::vector<std::string>> made;
        for (const char* line : {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"}) {
            std::vector<std::string> keys;
            for (const char* c = line; *c; ++c) keys.emplace_back(1, *c);
            made.push_back(std::move(keys));
        }
        // The delete key follows L and the end key follows M: indices 2 and 3 are the third and
        // fourth lines above. This makes rows of 10, 10, 10 and 8 keys.
        made[2].emplace_back(KeyController::kDeleteKey);
        made[3].emplace_back(KeyController::kDoneKey);
        return made;
    }();
    return rows;
}

// Builds one key: the outer object carries the collider and the KeyButton, while the plate and the
// letter hang under the child "Cap". The width counts in pitches, so 2 makes a key that fills two
// places.
void key(Transform* parent, KeyController* keyboard, const std::string& text, const vec3& position,
         float width) {
    GameObject* object = GameObject::Create(text, parent);
    object->setLayer(Layers::KeyButton);
    object->transform()->setLocalPosition(position);
    // A pointed cap grows by the key's own scale: the caps leave room for that within the pitch.
    const vec3 half(kKeyPitch * width * 0.5f / KeyButton::kPointedScale - kKeyGap, kKeyHalf.y, kKeyHalf.z);
    // The collider takes full sizes, hence the doubling. It is as wide as the cap, so the strip
    // between two keys belongs to neither.
    object->AddComponent<BoxCollider>()->size = half * 2.0f;
    GameObject* cap = GameObject::Create("Cap", object->transform());
    auto* button = object->AddComponent<KeyButton>();
    button->Keyboard = keyboard;
    button->KeyLayer = cap->transform();
    ButtonLook* look = MenuPieces::buttonPlate(object, cap->transform(), half, nullptr);
    Ref<KeyButton> source(button);
    // The look asks for its state through a Ref, which falls back to Normal once the key is gone.
    // Pressed is tested before pointed, because a key that is pushed can be pointed at as well.
    look->state = [source] {
        if (!source) return ButtonLook::Visual::Normal;
        return source->pushed   ? ButtonLook::Visual::Pressed
               : source->inside ? ButtonLook::Visual::Pointed
                                : ButtonLook::Visual::Normal;
    };
    // Negative z faces the player. The letter stands 0.003 in front of the plate, at -0.018, so
    // the two surfaces do not coincide.
    const vec3 front(0.0f, 0.0f, -half.z - 0.003f);
    if (text == KeyController::kDeleteKey) {
        MenuPieces::icon("Icon", cap->transform(), MenuIcons::erase(), kKeyHalf.y * 1.15f, MenuStyle::kText,
                         front);
    } else {
        // At the larger text sizes the letter is drawn smaller rather than past its cap.
        TextMesh* label =
            MenuPieces::label("Label", cap->transform(), text, kKeyLine, MenuStyle::kText, front);
        // The height limit is (0.064 - 0.01) * 2 = 0.108 for every letter; the width limit follows
        // the cap, so a double key has room for a whole word.
        label->setMaxWidth((half.x - kKeyCapInset) * 2.0f);
        label->setMaxHeight((half.y - kKeyCapInset) * 2.0f);
        look->labels.emplace_back(label);
    }
}

}  // namespace

// Stands between the two unnamed namespaces so that it can be called from other files while still
// using the helpers above. The keyboard is returned at its parent's origin and switched on: the
// caller places it, and its screen hides it.
KeyController* buildNameKeyboard(Transform* parent) {
    GameObject* root = GameObject::Create("Keyboard", parent);
    auto* controller = root->AddComponent<KeyController>();
    MenuPieces::panel("KeyboardBoard", root->transform(), vec2(1.0f, 0.48f), vec3(0.0f, 0.0f, 0.015f),
                      kPanelColor);
    controller->RankText = MenuPieces::label("RankText", root->transform(), "", kKeyLine, kHeadingColor,
                                             vec3(-0.45f, 0.37f, -0.01f));
    controller->TargetText = MenuPieces::label("TargetText", root->transform(), "", kKeyLine * 1.2f,
                                               MenuStyle::kText, vec3(0.2f, 0.37f, -0.01f));
    controller->Type1 = keySound(root->transform(), "KEY_TYPE1");
    controller->Type2 = keySound(root->transform(), "KEY_TYPE2");

    constexpr float pitch = kKeyPitch;
    const auto& rows = keyRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Row centres lie at 0.2, 0.03, -0.14 and -0.31.
        const float y = 0.2f - pitch * static_cast<float>(r);
        // Ten keys starting at -0.17 * 4.5 = -0.765 end at 0.765, so the first row is centred.
        // Each further row is indented by a quarter of a key, 0.0425, as on a real keyboard.
        float x = -pitch * 4.5f + pitch * 0.25f * static_cast<float>(r);
        for (const std::string& text : rows[r]) {
            // size() counts bytes, not letters: the arrow of the delete key takes three in UTF-8
            // and must stay a single key. "Done", with four, becomes the double one.
            const float width = text.size() > 3 ? 2.0f : 1.0f;
            // A double key is centred between the two places it fills: its centre moves on by
            // 0.085, and x then moves by 0.34 instead of 0.17. For a single key this is 0.
            const float advance = pitch * (width - 1.0f) * 0.5f;
            key(root->transform(), controller, text, vec3(x + advance, y, 0.0f), width);
            x += pitch + advance * 2.0f;
        }
    }
    return controller;
}

namespace {

// The banner over a panel for a new best or a top-ten place, hidden until a result earns it.
ResultFlourish* resultFlourish(Transform* panel, const vec3& at) {
    // The component goes on the panel rather than on the banner, so switching the banner off does
    // not switch off the component that has to show it again.
    auto* flourish = panel->gameObject()->AddComponent<ResultFlourish>();
    GameObject* banner = GameObject::Create("FlourishBanner", panel);
    banner->transform()->setLocalPosition(at);
    MenuPieces::panel("FlourishBoard", banner->transform(), vec2(0.62f, 0.16f), vec3(0.0f, 0.0f, 0.01f),
                      MenuStyle::kPanelFill);
    // Only a starting text: Show sets the right one for each kind it displays.
    flourish->Text =
        MenuPieces::label("FlourishText", banner->transform(), "NEW BEST!", MenuStyle::kSubheadingLine,
                          MenuStyle::kHeadingText, vec3(0.0f, 0.0f, -0.01f));
    flourish->Sound = keySound(banner->transform(), "CRITICAL");
    flourish->Banner = banner;
    banner->SetActive(false);
    return flourish;
}

// The local screen: modes 1 (result), 2 (table) and 3 (name entry); the online screen follows it.
void buildLocalScreen(SceneBuildContext& context, Ref<GameObject> online) {
    GameObject* root = GameObject::Create("ResultScreen");
    root->transform()->setLocalPosition(vec3(0.0f, kMenuFloor, kMenuDistance));
    auto* screen = root->AddComponent<PuzzleRResult>();
    screen->m_UISwitch = root->AddComponent<UISwitchGroup>();
    screen->OnlineScreen = online;
    root->AddComponent<ScreenZoom>();
    // The deferred steps run later, when the screen may already be gone. They therefore hold Refs
    // and test them first instead of keeping plain pointers.
    Ref<PuzzleRResult> target(screen);
    Ref<GameObject> node(root);

    // The panels in pieces, so the background read spreads over frames.
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        PuzzleRResult* result = target.get();
        // Visible in mode 1 only; the table takes over from mode 2 on.
        result->m_ResultView = resultPanel(node->transform(), "RESULT",
                                           {hidden(vec3(0.0f, 1.4f, 0.3f)), pose(vec3(0.0f, 1.4f, 0.0f)),
                                            hidden(vec3(0.0f, 2.3f, 0.4f)), hidden(vec3(0.0f, 2.3f, 0.4f))});
        // Needs the result panel from the line above. As its child, the banner is placed relative
        // to the panel and goes wherever the panel goes.
        result->m_Flourish = resultFlourish(result->m_ResultView->transform(), vec3(0.0f, 0.74f, -0.02f));
        // Filled in by rankingPanel, which hands the row marker back this way.
        Ref<GameObject> cursor;
        // In mode 3 the table rises from 1.45 to 2.2 to make room for the keyboard below it.
        result->m_RankingView = rankingPanel(node->transform(), "RANKING", cursor,
                                             {hidden(vec3(0.0f, 1.4f, 0.3f)), hidden(vec3(0.0f, 1.4f, 0.6f)),
                                              pose(vec3(0.0f, 1.45f, 0.0f)), pose(vec3(0.0f, 2.2f, 0.0f))});
        result->RankCursor = cursor;
    });
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        // The keyboard ends up 2.5 - 0.7 = 1.8 units away, the distance kKeyLine is scaled for, so
        // a change to one needs the other.
        KeyController* keyboard = buildNameKeyboard(node->transform());
        // Below the table and nearer, tilted up towards the player like a desk.
        keyboard->transform()->setLocalPosition(vec3(0.0f, 0.83f, -0.7f));
        keyboard->transform()->setLocalEulerAngles(vec3(30.0f, 0.0f, 0.0f));
        target->m_Keyboard = keyboard;
    });
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        GameObject* next = button("NextButton", node->transform(), "Next", [target] {
            if (target) target->Next();
        });
        // Hidden in mode 3, where the keyboard ends the name entry. In mode 2 it sits lower, clear
        // of the table.
        switched(next, {hidden(vec3(0.0f, 0.65f, 0.3f)), pose(vec3(0.0f, 0.65f, 0.0f)),
                        pose(vec3(0.0f, 0.25f, 0.0f)), hidden(vec3(0.0f, 0.25f, 0.3f))});
        groupPanels(node.get());
    });
}

// The online screen, built inactive: modes 0 (sending), 1 (result), 2 (the list or no signal, the way
// out) and 3 (the list after a result, with paging).
GameObject* buildOnlineScreen(SceneBuildContext& context) {
    GameObject* root = GameObject::Create("OnlineResultScreen");
    // Stays off until PuzzleRResult::Next activates it on the way out of the local table.
    root->SetActive(false);
    root->transform()->setLocalPosition(vec3(0.0f, kMenuFloor, kMenuDistance));
    auto* screen = root->AddComponent<PlatformResult>();
    screen->m_UISwitch = root->AddComponent<UISwitchGroup>();
    root->AddComponent<ScreenZoom>();
    Ref<PlatformResult> target(screen);
    Ref<GameObject> node(root);

    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        PlatformResult* result = target.get();
        // Modes 0 and 1 share one pose, so the result stays in place while it is being sent and
        // afterwards.
        result->m_ResultView = resultPanel(node->transform(), "ONLINE RANKING",
                                           {pose(vec3(0.0f, 1.4f, 0.0f)), pose(vec3(0.0f, 1.4f, 0.0f)),
                                            hidden(vec3(0.0f, 2.3f, 0.4f)), hidden(vec3(0.0f, 2.3f, 0.4f))});
        GameObject* sending = GameObject::Create("Sending", node->transform());
        MenuPieces::label("Label", sending->transform(), "Sending...", kBodyLine, kCaptionColor);
        switched(sending, {pose(vec3(0.0f, 0.85f, -0.01f)), hidden(vec3(0.0f, 0.85f, 0.0f)),
                           hidden(vec3(0.0f, 0.85f, 0.0f)), hidden(vec3(0.0f, 0.85f, 0.0f))});
        Ref<GameObject> cursor;
        result->m_RankingView = rankingPanel(node->transform(), "ONLINE RANKING", cursor,
                                             {hidden(vec3(0.0f, 1.4f, 0.6f)), hidden(vec3(0.0f, 1.4f, 0.6f)),
                                              pose(vec3(0.0f, 1.45f, 0.0f)), pose(vec3(0.0f, 1.45f, 0.0f))});
        result->RankCursor = cursor;
        // Over the table's top edge.
        result->m_Flourish =
            resultFlourish(result->m_RankingView->transform()->parent(), vec3(0.0f, 1.2f, -0.02f));
    });
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        // Looks up the panel the previous step built, by name. If that name changes, the notice
        // and its Retry button are not made.
        Transform* ranking = node->transform()->Find("RankingPanel");
        if (!ranking) return;
        // A child of the ranking panel, so it moves and hides with the table, whose place it
        // takes.
        GameObject* noSignal = GameObject::Create("NoSignalButton", ranking);
        noSignal->SetActive(false);
        MenuPieces::label("Heading", noSignal->transform(), "NO SIGNAL", kHeadingLine, kHeadingColor,
                          vec3(0.0f, 0.2f, -0.01f));
        MenuPieces::label("Note", noSignal->transform(), "The leaderboard cannot be reached.", kBodyLine,
                          kCaptionColor, vec3(0.0f, 0.0f, -0.01f));
        GameObject* retry = button("RetryButton", noSignal->transform(), "Retry", [target] {
            if (target) target->Reflash();
        });
        // Placed directly instead of with a pose per mode: it is visible whenever the notice
        // around it is.
        retry->transform()->setLocalPosition(vec3(0.0f, -0.3f, -0.03f));
        target->NoSignalButton = noSignal;
    });
    context.defer([target, node](SceneBuildContext&) {
        if (!target || !node) return;
        GameObject* next = button("NextButton", node->transform(), "Next", [target] {
            if (target) target->Next();
        });
        target->AdvanceButton = next->GetComponent<MenuButton>();
        // Offered in modes 1 and 2 only: there is nothing to advance to while sending, and in mode
        // 3 the list controls take over the row at 0.25.
        switched(next, {hidden(vec3(0.0f, 0.65f, 0.0f)), pose(vec3(0.0f, 0.65f, 0.0f)),
                        pose(vec3(0.0f, 0.25f, 0.0f)), hidden(vec3(0.0f, 0.25f, 0.3f))});
        // Mode 3's own controls: the pages of the list, and the way out its Next does not offer.
        struct ListControl {
            const char* name;
            const char* text;
            float x;
            // A plain function pointer, so the actions below cannot capture anything and get the
            // screen as an argument instead.
            void (*act)(PlatformResult&);
        };
        const ListControl controls[] = {
            {"TopButton", "Top", -0.9f, [](PlatformResult& r) { r.m_RankingData.TopList(); }},
            {"PrevButton", "Prev", -0.3f, [](PlatformResult& r) { r.m_RankingData.PrevList(); }},
            {"NextPageButton", "Next", 0.3f, [](PlatformResult& r) { r.m_RankingData.NextList(); }},
            {"TitleButton", "Title", 0.9f,
             [](PlatformResult&) {
                 if (GameSceneLoader* loader = GameSceneLoader::instance()) loader->ReturnTitle();
             }},
        };
        for (const ListControl& control : controls) {
            // Copied out because the button's handler outlives the local table of controls.
            auto act = control.act;
            GameObject* made = button(
                control.name, node->transform(), control.text,
                [target, act] {
                    if (target) act(*target);
                },
                kListButtonHalf);
            // The controls stand 0.6 apart and are 0.44 wide, which leaves 0.16 between two of
            // them.
            const vec3 at(control.x, 0.25f, 0.0f);
            switched(made, {hidden(at), hidden(at), hidden(at), pose(at)});
            // The two paging buttons are also handed to the screen. Comparing through string_view
            // compares the text; two plain char pointers would compare addresses.
            if (std::string_view(control.name) == "PrevButton")
                target->PreviousPageButton = made->GetComponent<MenuButton>();
            if (std::string_view(control.name) == "NextPageButton")
                target->NextPageButton = made->GetComponent<MenuButton>();
        }
        groupPanels(node.get());
    });
    return root;
}

}  // namespace

// The online screen comes first because the local one keeps a reference to it; its deferred steps
// are queued first as well.
void buildResultScene(SceneBuildContext& context) {
    GameObject* online = buildOnlineScreen(context);
    buildLocalScreen(context, Ref<GameObject>(online));
}

void registerResultScene(SceneRegistry& registry) {
    registry.add(std::string(kResultScene), buildResultScene);
}

}  // namespace ringshot
