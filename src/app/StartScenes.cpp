/*
 * Loads scenes through the runtime's scene manager until one turns out invalid.
 */
#include "app/StartScenes.h"

#include "app/Runtime.h"

namespace ringshot {

bool loadStartScenes(Runtime& runtime, const std::vector<std::string>& scenes, std::ostream& err) {
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (!runtime.scenes()
                 .LoadScene(scenes[i], i == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive)
                 .IsValid()) {
            err << "ringshot: the scene '" << scenes[i] << "' could not be built\n";
            return false;
        }
    return true;
}

}  // namespace ringshot
