/*
 * Builds the information page in code: a root object carries the page, its opening transition and
 * its layout, and the panel, texts, licence canvas and buttons hang below it. The pager and the
 * layout are given the same view, buttons and page label, the pager to turn pages and the layout
 * to move things when the text size changes. Button actions go to the pager or, through the
 * transition, to the page.
 */
#include "frontend/info/InfoScene.h"

#include "frontend/info/BackgroundColorTrigger.h"
#include "frontend/info/Information.h"
#include "frontend/info/InformationLayout.h"
#include "frontend/info/LicenseLoader.h"
#include "frontend/info/LicensePager.h"
#include "frontend/info/LicenseText.h"
#include "menu/ControlPrompt.h"
#include "menu/MenuPanel.h"
#include "menu/MenuPieces.h"
#include "menu/PanelTransition.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/Text.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

// The names in braces are placeholders for the controls. The text goes through ControlPrompt
// instead of straight into the label, which is created empty.
constexpr const char* kHowToPlay =
    "Shoot the piece in your hand into the turning ring.\n"
    "A full column clears for points and extra time;\n"
    "a piece that does not fit costs one life.\n"
    "Shoot: {Shoot}.\n"
    "Turn the piece: {Turn}.\n"
    "Pause: {Pause}.  Coin blocks pay coins:\n"
    "spend them on skins in the shop.";

// Size of one canvas unit in the page's units. Sizes meant for the canvas are divided by it, and
// the layout gets the same value because it converts sizes too.
constexpr float kCanvasScale = 0.002f;
constexpr float kHalfWidth = 1.7f;
constexpr float kTextInset = 0.1f;
constexpr int kLicenceLines = 7;

}  // namespace

void InfoScene::build(SceneBuildContext&) {
    // Comes before the Resources::Load below, which asks for the licence text by its resource
    // name.
    LicenseText::install();
    GameObject::Create("BackgroundColorTrigger")->AddComponent<BackgroundColorTrigger>();

    GameObject* screen = GameObject::Create("Information");
    screen->transform()->setLocalPosition(vec3(0.0f, -0.2f, 2.5f));
    Transform* root = screen->transform();
    auto* page = screen->AddComponent<Information>();
    GameObject* backing =
        MenuPieces::panel("Backing", root, vec2(kHalfWidth, 1.32f), vec3(0.0f, 0.0f, 0.06f));
    auto* opening = screen->AddComponent<PanelTransition>();
    auto* layout = screen->AddComponent<InformationLayout>();
    // The layout reads these places and sizes in its Start and returns to them at normal text
    // size, so the positions given here are the page's resting layout.
    layout->Backing = backing->GetComponent<MenuPanel>();
    layout->Heading = MenuPieces::label("Heading", root, "RINGSHOT", MenuPieces::kHeadingLine,
                                        MenuStyle::kHeadingText, vec3(0.0f, 1.1f, -0.01f));
    layout->HowToPlay = MenuPieces::label("HowToPlay", root, "", MenuPieces::kCaptionLine, MenuStyle::kText,
                                          vec3(-kHalfWidth + kTextInset, 0.54f, -0.01f), TextAlignment::Left);
    ControlPrompt::onto(*layout->HowToPlay.get(), kHowToPlay);

    // The licences, a page at a time at the same size as the lines above.
    GameObject* canvasObject = GameObject::Create("LicenseCanvas", root);
    canvasObject->transform()->setLocalPosition(vec3(0.0f, -0.34f, -0.01f));
    canvasObject->transform()->setLocalScale(vec3(kCanvasScale));
    canvasObject->AddComponent<Canvas>()->setRenderMode(Canvas::RenderMode::WorldSpace);
    auto* view = GameObject::Create("LicenseText", canvasObject->transform())->AddComponent<Text>();
    // The width is (1.7 - 0.1) * 2 = 3.2 on the page, which makes 3.2 / 0.002 = 1600 canvas units;
    // the height is 0.9 / 0.002 = 450.
    view->setSize(vec2((kHalfWidth - kTextInset) * 2.0f, 0.9f) / kCanvasScale);
    // Adding 0.5 before the cast rounds to the nearest whole font size instead of cutting the
    // fraction off.
    view->setFontSize(static_cast<int>(MenuPieces::kCaptionLine / kCanvasScale + 0.5f));
    view->setColor(MenuStyle::kCaptionText);
    view->setAlignment(TextAnchor::UpperLeft);
    // The loader's Awake does nothing unless both fields are set, so they have to be filled in
    // before it wakes.
    auto* loader = canvasObject->AddComponent<LicenseLoader>();
    loader->lisence = Resources::Load<TextAsset>(LicenseText::kResourceName);
    loader->View = view;
    auto* pager = canvasObject->AddComponent<LicensePager>();
    pager->View = view;
    // Holds for normal text size; the layout works out another count when the text is larger.
    pager->linesPerPage = kLicenceLines;
    layout->LicenceCanvas = canvasObject->transform();
    layout->LicenceView = view;
    layout->Pager = pager;
    layout->canvasScale = kCanvasScale;

    // The way through the pages on the left, the way back on the right.
    const float row = -1.1f;
    const vec3 pageButton(0.12f, 0.1f, 0.02f);
    // The buttons capture a Ref and test it on each press, so a press does nothing once the pager
    // is gone.
    Ref<LicensePager> pages(pager);
    pager->PreviousButton = MenuPieces::iconButton(
        "PreviousPageButton", root, vec3(-1.45f, row, -0.02f), MenuIcons::arrow(MenuIcons::Direction::Left),
        [pages] {
            if (pages) pages->Previous();
        },
        pageButton);
    layout->PreviousButton = pager->PreviousButton;
    pager->PageLabel = MenuPieces::label("PageNumber", root, "", MenuPieces::kCaptionLine,
                                         MenuStyle::kCaptionText, vec3(-1.1f, row, -0.01f));
    pager->NextButton = MenuPieces::iconButton(
        "NextPageButton", root, vec3(-0.75f, row, -0.02f), MenuIcons::arrow(MenuIcons::Direction::Right),
        [pages] {
            if (pages) pages->Next();
        },
        pageButton);
    layout->PageNumber = pager->PageLabel;
    layout->NextButton = pager->NextButton;

    // The button lets the page ease out first; the back key returns at once.
    Ref<Information> target(page);
    Ref<PanelTransition> transition(opening);
    layout->BackButton =
        MenuPieces::button("BackButton", root, vec3(1.25f, row, -0.02f), "Back", [target, transition] {
            // Captures the page by value, so the action can be handed to the transition and still
            // work after this press has returned.
            auto leave = [target] {
                if (Information* info = target.get()) info->ReturnToTitle();
            };
            if (PanelTransition* easing = transition.get())
                easing->close(leave);
            else
                leave();
        });
}

void InfoScene::registerIn(SceneRegistry& registry) {
    // Hands over the build function itself under the scene's name; nothing is built here.
    registry.add("InfoScene", build);
}

}  // namespace ringshot
