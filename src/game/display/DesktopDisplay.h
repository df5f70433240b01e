#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameObject;
class Image;
class Text;
class TextMesh;
class Transform;
class TrackGaugeView;

// The in-game display again as a flat layer on the screen, for a player without a headset: the
// world-space display sits on the level of the ring, a few pixels tall in a window and crossed by the
// blocks behind it. A dark panel in the top left corner (away from the aim in the middle and from the
// held piece low at the side) holds one labelled row per shown value: large digits for a number, a bar
// and its figure for a gauge. Each row mirrors a source the mode's own display already keeps (a text,
// a gauge) and shows while that source shows. In a headset the layer is off.
class DesktopDisplay : public Component {
public:
    static constexpr float kReferenceHeight = 720.0f;  // canvas units from the top to the bottom
    static constexpr int kDigitSize = 44;              // the numbers' line height, in those units
    static constexpr int kLabelSize = 20;

    // The layer's object with its screen-space canvas.
    static DesktopDisplay* create(const std::string& name, Transform* parent = nullptr);

    // A row showing `source`'s text under `label`, in large digits or (not `large`) at a smaller size.
    void addNumber(const std::string& label, TextMesh* source, bool large = true);
    void addNumber(const std::string& label, Text* source, bool large = true);
    // A row with a bar filled as `source` is and, if given, `figure`'s text beside it.
    void addGauge(const std::string& label, TrackGaugeView* source, const Color& color,
                  std::function<std::string()> figure = {});

    // A piece of the world-space display this layer stands in for: drawn in a headset only (it stays
    // active and keeps its values, so the rows that mirror it keep showing).
    void standsInFor(Component* worldPiece) { worldPieces_.emplace_back(worldPiece); }
    // A menu opened over the game (the pause menu): while it is active the layer is hidden, so that
    // it never covers the menu whatever the window's shape.
    void hideWhileShown(GameObject* menu) { menus_.emplace_back(menu); }

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Row {
        Ref<GameObject> row;
        Ref<Component> source;      // the row shows while this does
        Ref<TrackGaugeView> gauge;  // a gauge row's source
        Ref<Text> value;
        Ref<Image> bar;
        std::function<std::string()> figure;
        float height = 0.0f;
    };
    Row& addRow(const std::string& label, float height);
    void addText(const std::string& label, Component* source, std::function<std::string()> read, bool large);
    void layout();

    Ref<GameObject> panel_;
    Ref<Image> backing_;
    std::vector<Row> rows_;
    std::vector<Ref<Component>> worldPieces_;
    std::vector<Ref<GameObject>> menus_;
};

}  // namespace ringshot
