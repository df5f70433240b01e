#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "platform/engine/Event.h"

namespace ringshot {

class PointableElement;
class World;

// The `--trace-state` lines of the menus' pointable elements (buttons, keys):
//   buttons 6                        then one line per element on screen (and not shrunk away to a
//                                    speck), when the set or its layout
//   button Play 404,376,546,426      changed: label and rectangle in window pixels (x0,y0,x1,y1)
//   pointed Play / pointed -         the pointer came onto an element (or its text changed while it
//                                    was on it) / off every element
//   pressed Play                     a press on an element was completed (pushed and released on it)
//   disabled Next / enabled Next     a button on screen took the disabled look (it cannot act now) /
//                                    lost it
// The element under the pointer keeps the rectangle printed last while it grows or wobbles, and a
// moving layout is printed once it has come to rest (or every half second while it keeps moving), so
// the lines follow what a player can point at without one per frame.
class PointableTrace {
public:
    explicit PointableTrace(std::ostream& out);
    ~PointableTrace();
    PointableTrace(const PointableTrace&) = delete;
    PointableTrace& operator=(const PointableTrace&) = delete;

    // After every game frame, with the window's size in pixels.
    void afterFrame(World& world, int width, int height);

private:
    std::ostream& out_;
    Event<const PointableElement&>::Handle acted_ = 0;
    std::string printed_;    // the list last printed
    std::string candidate_;  // the list of the frames before
    int steadyFrames_ = 0;
    int framesSincePrint_ = 0;
    const PointableElement* pointed_ = nullptr;
    std::string pointedLabel_ = "-";
    std::map<const PointableElement*, std::string> printedRects_;
    std::set<std::string> disabled_;  // labels of the buttons on screen that look disabled
};

}  // namespace ringshot
