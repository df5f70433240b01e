#pragma once

#include <string>
#include <vector>

#include "classickit/BlockMesh.h"
#include "classickit/ItemRenderObject.h"
#include "common/ClassicCellTypes.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot::classic {

// The classic ring's procedural look: block shapes with a mesh per colour (colours baked into the
// vertices, so one white material serves them all), a visual per item type, the selection marker and
// the effect-area disc. Everything is built once and shared.
class ClassicMeshes {
public:
    static const ClassicMeshes& standard();

    // In the order of the shape names.
    const std::vector<BlockMesh>& blockShapes() const { return shapes_; }
    const std::vector<std::string>& shapeNames() const { return shapeNames_; }
    // One entry per item type, NOTITEM to BIGTIME.
    const std::vector<ItemRenderObject>& items() const { return items_; }
    const MaterialPtr& blockMaterial() const { return blockMaterial_; }
    const MeshPtr& markerMesh() const { return marker_; }
    const MeshPtr& areaMesh() const { return area_; }

    // The saturated colour a block of this colour shows.
    static Color baseColor(ClassicCellTypes::COLORTYPE color);

private:
    ClassicMeshes();

    std::vector<BlockMesh> shapes_;
    std::vector<std::string> shapeNames_;
    std::vector<ItemRenderObject> items_;
    MaterialPtr blockMaterial_;
    MeshPtr marker_;
    MeshPtr area_;
};

}  // namespace ringshot::classic
