#pragma once

#include "prototypes/column/PuzzleEView.h"

namespace ringshot::prototypes {

// Mode F's view: mode E's as it is.
class PuzzleFView : public PuzzleEView {};

}  // namespace ringshot::prototypes
