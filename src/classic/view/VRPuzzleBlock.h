#pragma once

#include "classic/board/PuzzleBlock.h"
#include "platform/engine/Routine.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::classic {

class VRPuzzleView;

// A block that moves: into its cell, into the hand (where it spins), along a throw and out of the ring
// when destroyed. Every move takes moveTime and keeps the block locked while it runs.
class VRPuzzleBlock : public PuzzleBlock {
public:
    static constexpr float moveTime = 0.25f;
    // A thrown block normally ends when it has fallen to this world height.
    static constexpr float kFloorHeight = -3.0f;
    // A throw that never falls (aimed upward, or straight through the ring) ends this far from the
    // world origin instead of flying on for ever.
    static constexpr float kFarDistance = 100.0f;
    // Where throws bounce off or spark: a fixed radius, whatever the ring's own radius.
    static constexpr float kSparkRadius = 5.5f;

    VRPuzzleBlock();
    VRPuzzleBlock(const VRPuzzleBlock& other);
    ~VRPuzzleBlock() override;

    int MeshIndex() const { return _meshIndex; }
    void setMeshIndex(int index) { _meshIndex = index; }
    void SetMeshFilter(MeshRenderer* mf) { m_MeshFilter = mf; }
    MeshRenderer* meshFilter() const { return m_MeshFilter.get(); }
    VRPuzzleView* vrView() const { return mVRView.get(); }

    void SetBlockPosition(int x, int y) override;
    void SetBlockPosition(const POSITION& pos) override;
    void SetColor(COLORTYPE c) override;
    void SetItemType(ITEMTYPE item) override;
    void RegistView(PuzzleView* view) override;
    void ThrowingTo(int x, int y, bool away) override;
    void ThrowingFailed() override;
    // Also ends a move still running, so that a block destroyed on its way neither unlocks itself nor
    // reaches the hand (where a time item would add time after the game).
    void BlockDestroyWork() override;

private:
    Routine MoveAction();
    Routine ThrowToPos(vec3 pos, bool away);
    Routine ThrowFailWork();
    Routine RealDestroyWork();
    Routine BlockDestroyedProc();

    // The first steps every throw shares: out of the game, out of reach of the aiming ray.
    void leaveGame();
    void faceCamera();
    bool fellOrFlewAway() const;

    Ref<VRPuzzleView> mVRView;
    int _meshIndex = 0;
    Ref<MeshRenderer> m_MeshFilter;
};

}  // namespace ringshot::classic
