#pragma once

#include <string>
#include <vector>

namespace ringshot {

class GameObject;

// A handle to one loaded (or loading) scene: its name and the world's scene id of its objects. Handles
// stay valid to hold after the scene is gone; they then read as not loaded. Loading the same name again
// gives a new handle.
class Scene {
public:
    Scene() = default;
    Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

    int handle() const { return handle_; }
    const std::string& name() const { return name_; }
    bool IsValid() const { return handle_ > 0; }
    // Activated and not yet unloaded (asks the current scene manager).
    bool isLoaded() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

    bool operator==(const Scene& other) const { return handle_ == other.handle_; }

private:
    int handle_ = 0;
    std::string name_;
};

}  // namespace ringshot
