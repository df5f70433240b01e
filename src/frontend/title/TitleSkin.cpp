/*
 * Keeps one block template per skin name for the current world and passes the chosen one to the
 * game through PuzzleR::m_BlockOrigin. A name is looked up in the cache first, and
 * BlockSkinTemplate is asked only on a miss.
 */
#include "frontend/title/TitleSkin.h"

#include <map>
#include <string>

#include "game/board/BlockSkinTemplate.h"
#include "game/board/PuzzleRBlock.h"
#include "game/loop/PuzzleR.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

namespace {

// Templates by skin name, the world's own: its templates live in it.
std::map<std::string, Ref<PuzzleRBlock>, std::less<>>& templates() {
    static WorldLocal<std::map<std::string, Ref<PuzzleRBlock>, std::less<>>> byName;
    return byName;
}

}  // namespace

PuzzleRBlock* TitleSkin::findTemplate(std::string_view skinName) {
    auto& byName = templates();
    auto found = byName.find(skinName);
    // An entry whose template is gone counts as a miss, so it is built again and overwritten
    // below.
    if (found != byName.end() && found->second) return found->second.get();
    PuzzleRBlock* made = BlockSkinTemplate::Create(skinName);
    // A null result is not stored, so an unknown name is looked up afresh on the next call.
    if (made) byName[std::string(skinName)] = made;
    return made;
}

void TitleSkin::setGameTemplate(PuzzleRBlock* blockTemplate) {
    PuzzleR::m_BlockOrigin = blockTemplate;
}

PuzzleRBlock* TitleSkin::gameTemplate() {
    return PuzzleR::m_BlockOrigin.get();
}

}  // namespace ringshot
