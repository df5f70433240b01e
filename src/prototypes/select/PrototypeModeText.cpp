/*
 * Supplies the wording shown on the selector's mode buttons, one switch for the name and one for
 * the line under it. Both switches cover the same eight modes, so a new mode needs a case in each.
 */
#include "prototypes/select/PrototypeModeText.h"

namespace ringshot::prototypes {

using Mode = PrototypeSceneBuilder::Mode;

// The views point at string literals, so they stay valid for the whole program.
std::string_view PrototypeModeText::name(Mode mode) {
    switch (mode) {
        case Mode::B:
            return "Flip Ring";
        case Mode::C:
            return "Flip Pillars";
        case Mode::D:
            return "Growing Pillars";
        case Mode::E:
            return "Column Fill";
        case Mode::F:
            return "Auto Drop";
        case Mode::G:
            return "Small Shots";
        case Mode::Another:
            return "Pick Three";
        case Mode::Another2:
            return "Throw Three";
    }
    // Reached only by a value without a case; with no default label, compilers can warn about an
    // enumerator left out.
    return "";
}

std::string_view PrototypeModeText::description(Mode mode) {
    switch (mode) {
        case Mode::B:
            return "Bracket a run to recolour it";
        case Mode::C:
            return "Bracket; closed gaps refill";
        case Mode::D:
            return "Clear brackets; blocks grow";
        case Mode::E:
            return "Fill whole columns in time";
        case Mode::F:
            return "Pieces drop where you look";
        case Mode::G:
            return "Tiny pieces fire on a timer";
        case Mode::Another:
            return "Swap blocks to match three";
        case Mode::Another2:
            return "Throw blocks to match three";
    }
    return "";
}

}  // namespace ringshot::prototypes
