/*
 * Gives PuzzleB a view type that behaves exactly like ViewBase.
 */
#pragma once

#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

class PuzzleBView : public ViewBase {};

}  // namespace ringshot::prototypes
