#pragma once

#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace ringshot::test {

// Writes "name:Hook" for each engine call into a shared journal.
class Recorder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

    void note(const std::string& hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
};

// A world with the engine log kept quiet on standard error.
struct QuietWorld {
    QuietWorld() {
        Debug::setEcho(false);
        Debug::clear();
    }
    ~QuietWorld() { Debug::setEcho(true); }
    World world;
};

}  // namespace ringshot::test
