/*
 * Builds one mesh object per mission step and swaps its mesh as the mission advances. Registering
 * a mission replaces the whole row. UpdateValues then reads the shared mission's ClearIndex and
 * picks each piece's look, so nothing is pushed from the mission to the view. Piece number and
 * step number are the same index throughout.
 */
#include "classic/mission/MeshMissionView.h"

#include <string>

#include "classic/mission/MissionBase.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::classic {

// A colour beyond the configured list gives null, and a negative value turns into a huge index
// that fails the same test. Callers then leave the piece's mesh alone.
const MissionMesh* MeshMissionView::meshesOf(COLORTYPE color) const {
    const auto at = static_cast<std::size_t>(color);
    return at < m_BaseMissionMeshes.size() ? &m_BaseMissionMeshes[at] : nullptr;
}

void MeshMissionView::RegistMission(std::shared_ptr<MissionBase> mission) {
    // The old row has to go first: pieces are appended to m_MissionMeshes, so leftovers would take
    // the low indices that UpdateValues matches to steps.
    if (hasPannels) DestroyMissionPannels();
    m_Mission = std::move(mission);
    MakeMissionPannels();
}

void MeshMissionView::MakeMissionPannels() {
    // A null mission ends here, after the old row is gone, so the view stays empty with hasPannels
    // false.
    if (!m_Mission) return;
    const int total = m_Mission->length();
    for (int idx = 0; idx < total; ++idx) {
        GameObject* piece = GameObject::Create("Mission_" + std::to_string(idx), m_RootTransform.get());
        Transform* node = piece->transform();
        node->setLocalScale(vec3(1.0f));
        node->setLocalRotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
        node->setLocalPosition(getPositionByIndex(idx, total));
        auto* renderer = piece->AddComponent<MeshRenderer>();
        if (const MissionMesh* meshes = meshesOf(m_Mission->ColorDex(idx)))
            renderer->setMesh(meshes->NonClear);
        renderer->setSharedMaterial(m_MissionMaterial);
        m_MissionMeshes.emplace_back(piece);
    }
    hasPannels = true;
}

void MeshMissionView::DestroyMissionPannels() {
    for (const Ref<GameObject>& piece : m_MissionMeshes)
        if (piece) Destroy(piece.get());
    m_MissionMeshes.clear();
    hasPannels = false;
}

// Only rows of three and five have a layout, both centred on zero: step 1 of 5 sits at x = 0.8,
// step 1 of 3 at x = 0. With other lengths every piece lands on the root's origin.
vec3 MeshMissionView::getPositionByIndex(int idx, int total) {
    static constexpr float kFive[] = {1.6f, 0.8f, 0.0f, -0.8f, -1.6f};
    static constexpr float kThree[] = {1.0f, 0.0f, -1.0f};
    if (total == 5 && idx >= 0 && idx < 5) return vec3(kFive[idx], 0.0f, 0.0f);
    if (total == 3 && idx >= 0 && idx < 3) return vec3(kThree[idx], 0.0f, 0.0f);
    return vec3(0.0f);
}

Color MeshMissionView::GetColor(COLORTYPE c) {
    switch (c) {
        case COLORTYPE::RED:
            return Color(1.0f, 0.0f, 0.0f, 1.0f);
        case COLORTYPE::MAGENTA:
            return Color(1.0f, 0.0f, 1.0f, 1.0f);
        case COLORTYPE::YELLOW:
            return Color(1.0f, 0.92f, 0.016f, 1.0f);
        case COLORTYPE::CYAN:
            return Color(0.0f, 1.0f, 1.0f, 1.0f);
        case COLORTYPE::GREEN:
            return Color(0.0f, 1.0f, 0.0f, 1.0f);
        case COLORTYPE::BLUE:
            return Color(0.0f, 0.0f, 1.0f, 1.0f);
        case COLORTYPE::BLACK:
            return Color(0.0f, 0.0f, 0.0f, 1.0f);
        // WHITE has no case of its own and is answered here, along with unknown values.
        default:
            return Color(1.0f);
    }
}

void MeshMissionView::UpdateValues() {
    if (!m_Mission) return;
    // Taking the smaller count keeps the index inside both the mission and the row.
    const int total = std::min<int>(m_Mission->length(), static_cast<int>(m_MissionMeshes.size()));
    for (int idx = 0; idx < total; ++idx) {
        GameObject* piece = m_MissionMeshes[static_cast<std::size_t>(idx)].get();
        if (!piece) continue;
        const MissionMesh* meshes = meshesOf(m_Mission->ColorDex(idx));
        if (!meshes) continue;
        // With ClearIndex at 2, pieces 0 and 1 show Cleared. After a reset to 0 the whole row
        // returns to NonClear.
        piece->GetComponent<MeshRenderer>()->setMesh(idx < m_Mission->ClearIndex() ? meshes->Cleared
                                                                                   : meshes->NonClear);
    }
}

}  // namespace ringshot::classic
