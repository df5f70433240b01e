#include "menu/PointableElement.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/WorldLocal.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

std::string PointableElement::displayLabel() const {
    if (!label.empty()) return label;
    GameObject* object = elementObject();
    if (!object) return {};
    if (const TextMesh* text = object->GetComponentInChildren<TextMesh>())
        if (!text->text().empty()) return text->text();
    return object->name();
}

Event<const PointableElement&>& PointableElement::acted() {
    // The world's own: a trace of one world hears no press of another.
    static WorldLocal<Event<const PointableElement&>> event;
    return event;
}

}  // namespace ringshot
