/*
 * Registers a scene that puts the failure message in front of its own camera and quits once the
 * notice was dismissed or timed out. registerIn only hands the registry a builder; the objects
 * come into being when that builder runs. It splits the message with lines(), sizes the backing
 * from the line count and stacks the labels downward. CloseAfterNotice, sitting on the camera
 * object, then polls the input and asks the world to quit.
 */
#include "app/StartFailureScene.h"

#include <cctype>
#include <vector>

#include "menu/MenuPieces.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

// Ends the game once the notice has been seen.
class CloseAfterNotice : public Component {
public:
    void Update() override {
        World& world = World::current();
        // The clock starts at the first update rather than at construction, so time spent before
        // the scene runs does not shorten the notice.
        if (shownSince_ < 0) shownSince_ = world.time().unscaledTime;
        const InputState& input = InputState::current();
        const bool dismissed = input.getMouseButtonDown(0) || input.getKeyDown(Key::Space) ||
                               input.getKeyDown(Key::Escape) || input.getDownAny(VirtualButton::One);
        if (dismissed || world.time().unscaledTime - shownSince_ >= StartFailureScene::kShownSeconds)
            world.requestQuit();
    }

private:
    double shownSince_ = -1;
};

// The message's clauses ("...; close it first, ...") one to a line, so a long path does not run off.
std::vector<std::string> lines(const std::string& message) {
    // "x is in use; close it first" becomes "X is in use" and "Close it first". A message without
    // "; " stays one line, and an empty one gives one empty line.
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (std::string::size_type at; (at = message.find("; ", start)) != std::string::npos; start = at + 2)
        out.push_back(message.substr(start, at - start));
    out.push_back(message.substr(start));
    if (!out.empty() && !out.back().empty())
        out.back()[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out.back()[0])));
    if (!out.empty() && !out.front().empty())
        out.front()[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out.front()[0])));
    return out;
}

}  // namespace

void StartFailureScene::registerIn(SceneRegistry& registry, const std::string& message) {
    // The message is captured by value because the builder may run after the caller's string is
    // gone.
    registry.add(kName, [message](SceneBuildContext&) {
        GameObject* head = GameObject::Create("Main Camera");
        head->setTag("MainCamera");
        head->AddComponent<Camera>()->setBackgroundColor(Color(0.02f, 0.02f, 0.05f, 1.0f));
        head->AddComponent<CloseAfterNotice>();

        GameObject* screen = GameObject::Create("StartFailure");
        screen->transform()->setLocalPosition(vec3(0.0f, 0.0f, 2.5f));
        Transform* root = screen->transform();
        const std::vector<std::string> text = lines(message);
        MenuPieces::panel("Backing", root, vec2(1.3f, 0.25f + 0.08f * static_cast<float>(text.size())),
                          vec3(0.0f, 0.0f, 0.06f));
        // For two lines the heading sits at 0.18 and the lines at -0.02 and -0.11; the loop leaves
        // y at -0.20, which puts the hint at -0.25.
        float y = 0.1f + 0.04f * static_cast<float>(text.size());
        MenuPieces::label("Heading", root, "Ringshot cannot start", MenuPieces::kBodyLine * 1.4f,
                          Color(1.0f, 0.45f, 0.35f, 1.0f), vec3(0.0f, y, -0.01f));
        y -= 0.2f;
        for (std::size_t i = 0; i < text.size(); ++i, y -= 0.09f)
            MenuPieces::label("Line" + std::to_string(i), root, text[i], MenuPieces::kBodyLine * 0.6f,
                              Color(1.0f), vec3(0.0f, y, -0.01f));
        MenuPieces::label("Hint", root, "Click or press Space to close", MenuPieces::kBodyLine * 0.45f,
                          Color(0.7f, 0.7f, 0.8f, 1.0f), vec3(0.0f, y - 0.05f, -0.01f));
    });
}

}  // namespace ringshot
