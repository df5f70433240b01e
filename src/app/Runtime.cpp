#include "app/Runtime.h"

#include <cstdlib>

#include "platform/engine/Debug.h"
#include "platform/store/StoreSelection.h"

namespace ringshot {

Runtime::Runtime(const Options& options, const SceneRegistry& registry) {
    std::unique_ptr<Clock> clock;
    if (options.fixedFrame > 0)
        clock = std::make_unique<FixedClock>(options.fixedFrame);
    else
        clock = std::make_unique<RealClock>();
    world_ = std::make_unique<World>(std::move(clock));
    world_->random().InitState(options.seed);

    input_ = std::make_unique<InputState>();
    input_->attach(*world_);
    WorldServices& services = world_->services();
    services.input = input_.get();

    preferences_ = options.dataFolder.empty() ? std::make_unique<PreferenceStore>()
                                              : std::make_unique<PreferenceStore>(options.dataFolder);
    services.preferences = preferences_.get();
    // What a frame changed is on its way to the disk when the frame ends.
    PreferenceStore* preferences = preferences_.get();
    handOverHandle_ = world_->onFrameEnd().add([preferences] { preferences->handOver(); });

    World* world = world_.get();
    if (options.soundDevice) {
        // OpenAL Soft logs its failures to find a device as errors; for the game that is one plain
        // line of its own below. A level the player set is kept.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    }
    if (options.audioBackend)
        audio_ = std::make_unique<AudioEngine>(options.audioBackend());
    else
        audio_ =
            AudioEngine::createDefault(options.soundDevice, [world] { return world->time().unscaledTime; });
    if (options.soundDevice && !audio_->backend().audible()) Debug::Log("no audio device: playing silently");
    services.audio = audio_.get();

    if (options.storeService) {
        std::string name = preferences_->GetString("PLAYER_NAME");
        StoreSelection::Settings store = StoreSelection::fromPreferences(*preferences_, options.dataFolder,
                                                                         name.empty() ? "Player" : name);
        if (!options.leaderboardUrl.empty()) {
            store.leaderboardUrl = options.leaderboardUrl;
            store.onlinePlay = true;
        }
        std::string note;
        store_ = std::make_unique<StoreService>(StoreSelection::makeBackend(store, note));
        // A run without saves is offline by design; the reason is worth a line only when a server was asked
        // for.
        if (!note.empty() && (!options.dataFolder.empty() || !store.leaderboardUrl.empty())) Debug::Log(note);
        store_->attach(*world_);
        services.store = store_.get();
    }

    scenes_ = std::make_unique<SceneManager>(*world_, registry);
}

Runtime::~Runtime() {
    // Scenes and objects go first: their OnDestroy may still write preferences or stop sounds.
    scenes_.reset();
    // Requests still waiting are dropped with the service; their screens are gone already.
    if (store_) {
        store_->detach();
        store_.reset();
    }
    world_->onFrameEnd().remove(handOverHandle_);
    world_.reset();
    audio_.reset();
    // A clean exit keeps what was set but not yet flushed.
    preferences_->close();
    preferences_.reset();
    input_.reset();
}

bool Runtime::step() {
    world_->runFrame();
    return !world_->quitRequested();
}

}  // namespace ringshot
