#pragma once

#include <string>

#include "platform/engine/Event.h"

namespace ringshot {

class GameObject;

// What every pointable menu element (a button, a key) shows of the pointer: whether the pointer is on
// it and whether a press on it is held. Its own look and its highlight read these; so does anything
// that watches the menus from outside (a test's trace). A completed press (pushed and released on the
// element) is announced through acted().
class PointableElement {
public:
    virtual ~PointableElement() = default;

    virtual bool isPointed() const = 0;
    virtual bool isPressed() const = 0;
    // The object that carries the element (its collider, its label).
    virtual GameObject* elementObject() const = 0;

    // What the element is called where it is named (a trace): `label` if set, else the text written
    // on it, else its object's name.
    std::string label;
    std::string displayLabel() const;

    // Every completed press of any element, as it happens.
    static Event<const PointableElement&>& acted();

protected:
    void announceAct() const { acted().raise(*this); }
};

}  // namespace ringshot
