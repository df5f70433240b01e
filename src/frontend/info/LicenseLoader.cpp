/*
 * Copies the licence into the view once, if both are set.
 */
#include "frontend/info/LicenseLoader.h"

#include "platform/render/Text.h"

namespace ringshot {

void LicenseLoader::Awake() {
    if (View && lisence) View->setText(lisence->text());
}

}  // namespace ringshot
