#include "app/PointableTrace.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "app/WindowRect.h"
#include "menu/MenuButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "results/KeyButton.h"

namespace ringshot {

namespace {

// A rectangle smaller than this on a side (an element shrunk away) is nothing a player can point at.
constexpr int kSmallestSide = 3;
// A layout steady for this many frames is printed; one that keeps moving, every this many frames.
constexpr int kSteadyFrames = 3;
constexpr int kMovingFrames = 30;

struct Entry {
    const PointableElement* element;
    std::string label;
    WindowRect rect;
};

template <class T>
void collect(World& world, const Camera& camera, int width, int height, std::vector<Entry>& entries) {
    for (T* element : world.findObjectsOfType<T>()) {
        if (!element->enabled()) continue;
        const Collider* collider = element->template GetComponent<Collider>();
        if (!collider || !collider->enabled()) continue;
        const std::optional<WindowRect> rect = WindowRect::ofCollider(camera, *collider, width, height);
        if (rect && rect->x1 - rect->x0 >= kSmallestSide && rect->y1 - rect->y0 >= kSmallestSide)
            entries.push_back({element, element->displayLabel(), *rect});
    }
}

}  // namespace

PointableTrace::PointableTrace(std::ostream& out) : out_(out) {
    acted_ = PointableElement::acted().add([this](const PointableElement& element) {
        out_ << "pressed " << element.displayLabel() << std::endl;
    });
}

PointableTrace::~PointableTrace() {
    PointableElement::acted().remove(acted_);
}

void PointableTrace::afterFrame(World& world, int width, int height) {
    std::vector<Entry> entries;
    if (const Camera* camera = Camera::main()) {
        collect<MenuButton>(world, *camera, width, height, entries);
        collect<KeyButton>(world, *camera, width, height, entries);
    }

    const PointableElement* pointed = nullptr;
    std::string pointedLabel = "-";
    for (const Entry& entry : entries)
        if (entry.element->isPointed()) {
            pointed = entry.element;
            pointedLabel = entry.label;
        }
    // Leaving one element for another in a frame reads as coming onto the new one; an element whose
    // text changes while pointed (a switch) is pointed under its new name.
    if (pointed != pointed_ || pointedLabel != pointedLabel_) {
        if (pointed || pointed_) out_ << "pointed " << pointedLabel << std::endl;
        pointed_ = pointed;
        pointedLabel_ = pointedLabel;
    }

    std::set<std::string> disabled;
    for (const Entry& entry : entries)
        if (const auto* button = dynamic_cast<const MenuButton*>(entry.element); button && button->disabled)
            disabled.insert(entry.label);
    for (const std::string& label : disabled)
        if (!disabled_.count(label)) out_ << "disabled " << label << std::endl;
    for (const std::string& label : disabled_)
        if (!disabled.count(label)) out_ << "enabled " << label << std::endl;
    disabled_ = std::move(disabled);

    // Reading order: by rows from the top, then from the left.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.rect.y0, a.rect.x0, a.label) < std::tie(b.rect.y0, b.rect.x0, b.label);
    });
    std::string list;
    std::map<const PointableElement*, std::string> rects;
    for (const Entry& entry : entries) {
        std::string rect = entry.rect.text();
        if (entry.element == pointed)
            if (auto kept = printedRects_.find(entry.element); kept != printedRects_.end())
                rect = kept->second;
        rects[entry.element] = rect;
        list += "button " + entry.label + " " + rect + "\n";
    }
    list = "buttons " + std::to_string(entries.size()) + "\n" + list;

    ++framesSincePrint_;
    steadyFrames_ = list == candidate_ ? steadyFrames_ + 1 : 0;
    candidate_ = list;
    if (list == printed_) return;
    if (steadyFrames_ + 1 < kSteadyFrames && framesSincePrint_ < kMovingFrames) return;
    out_ << list << std::flush;
    printed_ = list;
    printedRects_ = std::move(rects);
    framesSincePrint_ = 0;
}

}  // namespace ringshot
