/*
 * Moves the button between two fixed positions as this component is enabled and disabled.
 */
#include "classic/front/RankingExitPlace.h"

#include "platform/engine/Transform.h"

namespace ringshot::classic {

void RankingExitPlace::OnEnable() {
    if (Button) Button->setPosition(besideKeyboard);
}

void RankingExitPlace::OnDisable() {
    if (Button) Button->setPosition(underTable);
}

}  // namespace ringshot::classic
