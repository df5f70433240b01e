#pragma once

#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "classic/mission/MissionView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot::classic {

// The two looks of one colour's mission piece.
struct MissionMesh {
    MeshPtr NonClear;
    MeshPtr Cleared;
};

// A mission as a row of pieces under m_RootTransform, the first colour on the +x side; a piece changes
// to its cleared mesh once its step is done.
class MeshMissionView : public MissionView {
public:
    using COLORTYPE = PuzzleBoard::COLORTYPE;

    // Scene fields. m_BaseMissionMeshes is indexed by colour.
    std::vector<MissionMesh> m_BaseMissionMeshes;
    MaterialPtr m_MissionMaterial;
    Ref<Transform> m_RootTransform;

    std::vector<Ref<GameObject>> m_MissionMeshes;
    bool hasPannels = false;

    void RegistMission(std::shared_ptr<MissionBase> mission) override;
    void UpdateValues() override;

    void MakeMissionPannels();
    void DestroyMissionPannels();
    static vec3 getPositionByIndex(int idx, int total);
    static Color GetColor(COLORTYPE c);

private:
    const MissionMesh* meshesOf(COLORTYPE color) const;
};

}  // namespace ringshot::classic
