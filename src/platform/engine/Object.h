#pragma once

#include "platform/engine/Ref.h"

namespace ringshot {

// Base of everything the engine owns and references can point to. Copying an object (as instantiation
// does) gives the copy an identity of its own.
class Object {
public:
    Object() : anchor_(new Anchor) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        anchor_->alive = false;
        anchor_->release();
    }

    Anchor* liveness() const { return anchor_; }

private:
    friend class World;
    // References read as empty from now on, though the memory may live a little longer.
    void expire() { anchor_->alive = false; }

    Anchor* anchor_;
};

}  // namespace ringshot
