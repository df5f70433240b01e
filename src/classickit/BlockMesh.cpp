/*
 * Finds the mesh member for a colour through one switch that reading and writing share. A colour
 * with no member reads as null, and a mesh set for it is dropped.
 */
#include "classickit/BlockMesh.h"

namespace ringshot::classic {

namespace {
// Self is deduced as const or plain, so the getter receives a read-only pointer and the setter a
// writable one.
template <class Self>
auto slot(Self& self, ClassicCellTypes::COLORTYPE color) -> decltype(&self.Mesh_RED) {
    using C = ClassicCellTypes::COLORTYPE;
    switch (color) {
        case C::RED:
            return &self.Mesh_RED;
        case C::MAGENTA:
            return &self.Mesh_MAGENTA;
        case C::YELLOW:
            return &self.Mesh_YELLOW;
        case C::WHITE:
            return &self.Mesh_WHITE;
        case C::CYAN:
            return &self.Mesh_CYAN;
        case C::GREEN:
            return &self.Mesh_GREEN;
        case C::BLUE:
            return &self.Mesh_BLUE;
        case C::BLACK:
            return &self.Mesh_BLACK;
        case C::NONE:
            break;
    }
    // Reached for NONE and for values outside the enumeration.
    return nullptr;
}
}  // namespace

MeshPtr BlockMesh::MeshByColor(ClassicCellTypes::COLORTYPE color) const {
    const MeshPtr* mesh = slot(*this, color);
    return mesh ? *mesh : nullptr;
}

void BlockMesh::setMesh(ClassicCellTypes::COLORTYPE color, MeshPtr mesh) {
    if (MeshPtr* target = slot(*this, color)) *target = std::move(mesh);
}

}  // namespace ringshot::classic
