/*
 * Builds the result screens' widgets as object trees under a parent transform and hands back the
 * component that later code fills with values. Both panel builders create a panel object, hang a
 * board and texts on it, wire a view's fields to those texts and finally attach the switch that
 * holds the panel's poses. groupPanels reads those switches from the screen's children, so it has
 * to run after the panels exist. One column table places both the ranking captions and the row
 * texts, which keeps them aligned.
 */
#include "results/ResultScenePieces.h"

#include "menu/ButtonLook.h"
#include "menu/MenuPieces.h"
#include "menu/ResultMenuButton.h"
#include "menu/UIStateSwitch.h"
#include "menu/UISwitchGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "results/PuzzleRankingRowTextMeshView.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultScene.h"
#include "results/ScoreCountUp.h"

namespace ringshot::resultpieces {

// One scale serves all three axes, so a posed object keeps its proportions.
TransformRecord pose(const vec3& position, float scale, const vec3& euler) {
    return TransformRecord{position, vec3(scale), euler};
}

TransformRecord hidden(const vec3& position) {
    return pose(position, 0.0f);
}

// Poses are looked up by position in the list, so their order is the order of the modes. The list
// is moved into the component.
UIStateSwitch* switched(GameObject* object, std::vector<TransformRecord> poses) {
    auto* panel = object->AddComponent<UIStateSwitch>();
    panel->StateTransform = std::move(poses);
    return panel;
}

// The collider sits on the outer object, while plate and label hang under the child "Move", the
// transform handed to ResultMenuButton. Moving that child therefore leaves the pointable area
// where it is.
GameObject* button(const std::string& name, Transform* parent, const std::string& text,
                   std::function<void()> action, const vec3& halfExtents) {
    GameObject* object = GameObject::Create(name, parent);
    object->setLayer(Layers::UI);
    // The collider takes full sizes: the default half extents 0.34, 0.12, 0.02 give a box of 0.68
    // by 0.24 by 0.04.
    object->AddComponent<BoxCollider>()->size = halfExtents * 2.0f;
    GameObject* move = GameObject::Create("Move", object->transform());
    auto* pushed = object->AddComponent<ResultMenuButton>();
    ButtonLook* look = MenuPieces::buttonPlate(object, move->transform(), halfExtents, pushed);
    // The label lies 0.005 beyond the half depth on the negative z side, at -0.025 for the default
    // button, so it does not coincide with the plate's face.
    look->labels.emplace_back(MenuPieces::label("Label", move->transform(), text, kBodyLine, MenuStyle::kText,
                                                vec3(0.0f, 0.0f, -halfExtents.z - 0.005f)));
    pushed->m_MoveTransform = move->transform();
    pushed->m_Action.add(std::move(action));
    return object;
}

PuzzleResultTextView* resultPanel(Transform* parent, const std::string& heading,
                                  std::vector<TransformRecord> poses) {
    GameObject* panel = GameObject::Create("ResultPanel", parent);
    // Wide enough for the longest heading ("ONLINE RANKING") with the panel's padding on both sides.
    MenuPieces::panel("ResultBoard", panel->transform(), vec2(1.15f, 0.5f), vec3(0.0f, 0.0f, 0.03f),
                      kPanelColor);
    MenuPieces::label("Heading", panel->transform(), heading, kHeadingLine, kHeadingColor,
                      vec3(0.0f, 0.28f, -0.01f));
    MenuPieces::label("ScoreCaption", panel->transform(), "SCORE", kBodyLine, kCaptionColor,
                      vec3(-0.95f, 0.0f, -0.01f), TextAlignment::Left);
    MenuPieces::label("TimeCaption", panel->transform(), "TIME", kBodyLine, kCaptionColor,
                      vec3(-0.95f, -0.26f, -0.01f), TextAlignment::Left);
    auto* view = panel->AddComponent<PuzzleResultTextView>();
    view->Score = MenuPieces::label("Score", panel->transform(), "", kHeadingLine * 0.8f, MenuStyle::kText,
                                    vec3(0.95f, 0.0f, -0.01f), TextAlignment::Right);
    // The counter lives on the score text's own object but writes through its Text reference, so
    // without the next assignment it would count and show nothing.
    view->CountUp = view->Score->gameObject()->AddComponent<ScoreCountUp>();
    view->CountUp->Text = view->Score;
    view->PlayTime = MenuPieces::label("PlayTime", panel->transform(), "", kHeadingLine * 0.8f,
                                       MenuStyle::kText, vec3(0.95f, -0.26f, -0.01f), TextAlignment::Right);
    switched(panel, std::move(poses));
    return view;
}

namespace {

// The table's board: ten rows at the body size under the heading and the column captions.
const vec2 kRankingHalf{kRankingHalfWidth, 1.0f};

// Columns of a row, from the left: rank, name, score, play time, date. Each has the room up to its
// neighbour's text; a larger text size draws a long entry smaller rather than into the next column.
struct Column {
    // Names the row's text object and, with "Caption" appended, the caption object above it.
    const char* name;
    // The edge the text is aligned to: its left end for Left, its right end for Right.
    float x;
    TextAlignment alignment;
    float width;
};
// The order is fixed: the captions in rankingPanel and the label indexes in buildRankingRow both
// rely on it. Check neighbours when changing a number: a name runs from -0.98 to at most -0.48,
// and a score ending at 0.1 begins no further left than -0.4, so 0.08 stays free.
constexpr Column kColumns[] = {
    {"Rank", -1.12f, TextAlignment::Right, 0.2f}, {"Name", -0.98f, TextAlignment::Left, 0.5f},
    {"Score", 0.1f, TextAlignment::Right, 0.5f},  {"Time", 0.6f, TextAlignment::Right, 0.44f},
    {"Date", 1.28f, TextAlignment::Right, 0.64f},
};

}  // namespace

PuzzleRankingView* rankingPanel(Transform* parent, const std::string& heading, Ref<GameObject>& cursor,
                                std::vector<TransformRecord> poses) {
    GameObject* panel = GameObject::Create("RankingPanel", parent);
    MenuPieces::panel("RankingBoard", panel->transform(), vec2(kRankingHalf.x, kRankingHalf.y),
                      vec3(0.0f, 0.0f, 0.03f), kPanelColor);
    MenuPieces::label("Heading", panel->transform(), heading, kHeadingLine, kHeadingColor,
                      vec3(0.0f, 0.8f, -0.01f));

    GameObject* rows = GameObject::Create("Rows", panel->transform());
    rows->transform()->setLocalPosition(vec3(0.0f, 0.0f, -0.01f));
    // One entry per column in kColumns order; the rank column has an empty caption.
    const char* captions[] = {"", "NAME", "SCORE", "TIME", "DATE"};
    for (int c = 0; c < 5; ++c)
        MenuPieces::label(std::string(kColumns[c].name) + "Caption", rows->transform(), captions[c], kRowLine,
                          kCaptionColor, vec3(kColumns[c].x, 0.6f, 0.0f), kColumns[c].alignment);
    auto* view = rows->AddComponent<PuzzleRankingView>();
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = GameObject::Create("Row" + std::to_string(i + 1), rows->transform());
        // Rows go downward from 0.45; the tenth is centred at 0.45 - 9 * 0.135 = -0.765, still
        // above the board's lower edge at -1.
        row->transform()->setLocalPosition(vec3(0.0f, 0.45f - kRowPitch * static_cast<float>(i), 0.0f));
        view->Rows.push_back(buildRankingRow(row->transform(), kRowLine, kRowPitch));
    }
    GameObject* marker = GameObject::Create("RankCursor", rows->transform());
    // The bar is a little lower than a row, 0.45 of the pitch to each side of its centre, so it
    // stays clear of the neighbouring rows. Its z of 0.02 under the rows' -0.01 puts it at 0.01 in
    // the panel, between the texts and the board at 0.03.
    MenuPieces::shape(
        "Bar", marker->transform(),
        MenuPieces::box(vec3(kRankingHalf.x - 0.03f, kRowPitch * 0.45f, 0.004f), "RankCursorBar"),
        MenuPieces::material(MaterialKind::Additive, kCursorColor, "RankCursorBar"), vec3(0.0f, 0.0f, 0.02f));
    MenuPieces::icon("Arrow", marker->transform(), MenuIcons::arrow(MenuIcons::Direction::Right),
                     kRowLine * 0.8f, MenuStyle::kAccent, vec3(-kRankingHalf.x + 0.09f, 0.0f, 0.0f));
    cursor = marker;

    // The switch goes on the whole panel, not on the rows' node, so board, heading and table
    // change pose together.
    switched(panel, std::move(poses));
    return view;
}

// The group's earlier list is replaced, not extended, so a repeated call leaves no duplicates.
// Panels are listed in child order, and a screen without a UISwitchGroup is left as it is.
void groupPanels(GameObject* screen) {
    std::vector<Ref<UIStateSwitch>> panels;
    Transform* node = screen->transform();
    for (int i = 0; i < node->childCount(); ++i)
        if (auto* change = node->GetChild(i)->GetComponent<UIStateSwitch>()) panels.emplace_back(change);
    if (auto* group = screen->GetComponent<UISwitchGroup>()) group->mUISwitchs = std::move(panels);
}

}  // namespace ringshot::resultpieces

namespace ringshot {

// Texts start empty and are positioned from the same table as the captions. The row's own
// transform is not touched; the caller places it.
PuzzleRankingRowTextMeshView* buildRankingRow(Transform* row, float line, float pitch) {
    using resultpieces::kColumns;
    auto* rowView = row->gameObject()->AddComponent<PuzzleRankingRowTextMeshView>();
    TextMesh* labels[5];
    for (int c = 0; c < 5; ++c) {
        labels[c] = MenuPieces::label(kColumns[c].name, row, "", line, Color(1.0f),
                                      vec3(kColumns[c].x, 0.0f, 0.0f), kColumns[c].alignment);
        // The limit is the column's room, so a long name has 0.5 at most before the score column.
        labels[c]->setMaxWidth(kColumns[c].width);
        labels[c]->setMaxHeight(pitch);
    }
    // The indexes follow kColumns; reordering the table without changing these lines would put
    // values under the wrong captions.
    rowView->RankLabel = labels[0];
    rowView->NameLabel = labels[1];
    rowView->ScoreLabel = labels[2];
    rowView->TimeLabel = labels[3];
    rowView->DateLabel = labels[4];
    return rowView;
}

}  // namespace ringshot
