#include "app/FlowPlayer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "content/shop/BlockPrefabInstance.h"
#include "game/loop/PuzzleR.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

namespace {

constexpr ControllerKind kRemote = ControllerKind::RightTrackedRemote;
constexpr float kSweepDegreesPerSecond = 240.0f;
// After a press the screen changes; a person looks before pointing again.
constexpr int kLookFrames = 20;
constexpr int kPointedFrames = 3;
constexpr std::string_view kName = "BOT";

const std::array<const char*, 7> kScreens{"TitleScene", "GameStage", "ResultScene", "Tutorial",
                                          "Settings",   "InfoScene", "ShopScene"};

}  // namespace

FlowPlayer::FlowPlayer(std::uint32_t seed, int games) : seed_(seed), games_(games), aim_(math::kIdentity) {}

std::uint32_t FlowPlayer::nextSeed() const {
    return seed_ + static_cast<std::uint32_t>(records_.size());
}

const std::vector<std::string>& FlowPlayer::exitButtons() {
    static const std::vector<std::string> names{"NextButton", "BackButton", "TitleButton"};
    return names;
}

void FlowPlayer::noteScreens() {
    SceneManager* scenes = SceneManager::current();
    if (!scenes) return;
    for (const char* name : kScreens) {
        const bool loaded = scenes->isLoaded(name);
        const bool known = std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end();
        if (loaded && !known) {
            loaded_.emplace_back(name);
            screens_.emplace_back(name);
        } else if (!loaded && known) {
            std::erase(loaded_, name);
        }
    }
}

void FlowPlayer::aimAt(RawInput& raw, const GameObject& target) {
    vec3 point = target.transform()->position();
    if (const auto* box = target.GetComponent<BoxCollider>())
        point = target.transform()->TransformPoint(box->center);
    // Menus take the remote's pose in tracking space as it is; the rig keeps tracking space on the world.
    const quat wanted = math::lookRotation(point - AutoPlayer::kHandPosition, math::kUp);
    const float step = kSweepDegreesPerSecond * World::current().time().unscaledDeltaTime;
    aim_ = math::rotateTowards(aim_, wanted, step);
    raw.setHandPose(Hand::Right, AutoPlayer::kHandPosition, aim_);
}

void FlowPlayer::playMenu(RawInput& raw) {
    if (pressed_) {
        // One frame down, then up while still pointing: the menus act on push-then-release.
        raw.setButton(kRemote, VirtualButton::PrimaryIndexTrigger, false);
        pressed_ = false;
        waitFrames_ = kLookFrames;
        target_.clear();
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    World& world = World::current();
    SceneManager* scenes = SceneManager::current();
    GameObject* button = nullptr;
    if (scenes && scenes->isLoaded("TitleScene")) {
        if (started_ >= games_) {
            finished_ = true;
            return;
        }
        button = world.find("GameButton");
    } else if (GameObject* keyboard = world.find("Keyboard")) {
        // A place in the top ten: type a short name, then finish it.
        const GameObject* typed = world.find("TargetText");
        const TextMesh* text = typed ? typed->GetComponent<TextMesh>() : nullptr;
        const std::size_t length = text ? text->text().size() : 0;
        const std::string next = length < kName.size() ? std::string(1, kName[length]) : std::string("Done");
        if (Transform* key = keyboard->transform()->Find(next)) button = key->gameObject();
    } else {
        // A screen keeps the buttons of its other modes shrunk to nothing: only a shown one counts.
        for (const std::string& name : exitButtons()) {
            button = world.find(name);
            if (button &&
                glm::dot(button->transform()->lossyScale(), button->transform()->lossyScale()) > 0.0f)
                break;
            button = nullptr;
        }
    }
    if (!button) return;
    if (target_ != button->name()) {
        target_ = button->name();
        pointedFrames_ = 0;
    }
    aimAt(raw, *button);

    // Press once the ray rests on the button, as a person waits for the highlight.
    RaycastHit hit;
    const bool onIt = Physics::Raycast(AutoPlayer::kHandPosition, aim_ * math::kForward, hit, 10.0f,
                                       Layers::maskOf(Layers::UI) | Layers::maskOf(Layers::KeyButton)) &&
                      hit.collider->gameObject() == button;
    pointedFrames_ = onIt ? pointedFrames_ + 1 : 0;
    if (pointedFrames_ >= kPointedFrames) {
        raw.setButton(kRemote, VirtualButton::PrimaryIndexTrigger, true);
        pressed_ = true;
        pointedFrames_ = 0;
        if (target_ == "GameButton") ++started_;
    }
}

void FlowPlayer::poll(RawInput& raw) {
    raw.active = kRemote;
    raw.setConnected(kRemote, true);
    noteScreens();

    PuzzleR* game = World::current().findObjectOfType<PuzzleR>();
    if (game && game != game_.get()) {
        // A new game: its own player, seeded like the headless autoplay's.
        game_ = game;
        recorded_ = false;
        playing_ = false;
        ended_ = false;
        gameStartFrame_ = World::current().time().frameCount;
        coinsAtStart_ = BlockPrefabInstance::ShopData()._coinCount;
        players_.push_back(std::make_unique<AutoPlayer>(AutoPlayer::Strategy::Planner, nextSeed()));
        gamePlayer_ = players_.back().get();
        gamePlayer_->setGame(game);
    }
    if (game_) {
        // The scene flow may take the game away in the frame it hands its result over: keep what a
        // player sees of it up to date while it is there.
        last_.seed = nextSeed();
        last_.score = game_->Score();
        last_.playtime = game_->PlayTime();
        last_.stats = game_->stats();
        last_.frames = World::current().time().frameCount - gameStartFrame_;
        last_.coins = BlockPrefabInstance::ShopData()._coinCount - coinsAtStart_;
        // Over once it has stopped playing after it started; the result follows two seconds later.
        playing_ = playing_ || game_->isGamePlaying();
        ended_ = ended_ || (playing_ && !game_->isGamePlaying());
    }
    if (!recorded_ && ended_ && (!game_ || game_->resultCount() > 0)) {
        last_.screens = std::move(screens_);
        screens_.clear();
        records_.push_back(last_);
        recorded_ = true;
        ended_ = false;
        if (onGame) onGame(records_.back());
    }
    if (game_ && game_->isGamePlaying()) {
        gamePlayer_->poll(raw);
        return;
    }
    if (SceneManager* scenes = SceneManager::current(); scenes && scenes->isLoaded("Tutorial")) {
        tutorialPlayer_.poll(raw);
        return;
    }
    playMenu(raw);
}

}  // namespace ringshot
