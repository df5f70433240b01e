/*
 * Fills the world by forwarding to the screenshot command's builder.
 */
#include "app/DesktopDemoScene.h"

#include "app/ScreenshotCommand.h"

namespace ringshot {

void buildDesktopDemoScene(World& world) {
    buildRenderDemoScene(world, "");
}

}  // namespace ringshot
