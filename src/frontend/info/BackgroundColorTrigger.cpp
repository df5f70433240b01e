/*
 * Asks the shared changer for one fade at the start and one at the end. Both run on the changer,
 * so the second does not need this trigger alive.
 */
#include "frontend/info/BackgroundColorTrigger.h"

#include "frontend/info/BackgroundColorChanger.h"
#include "frontend/info/ColorExpansion.h"

namespace ringshot {

void BackgroundColorTrigger::Start() {
    if (BackgroundColorChanger* changer = BackgroundColorChanger::instance())
        changer->ChangeColor(ColorExpansion::MakeFromCode(kLightCode));
}

void BackgroundColorTrigger::OnDestroy() {
    if (BackgroundColorChanger* changer = BackgroundColorChanger::instance())
        changer->ChangeColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace ringshot
