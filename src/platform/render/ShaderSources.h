#pragma once

namespace ringshot::render::shaders {

// GLSL 3.30 core sources of the renderer's programs. Lighting runs in engine (left-handed) world space.
extern const char* const kMeshVertex;   // instanced meshes
extern const char* const kLitFragment;  // key light + ambient + rim + highlight (+ spot): no #version line
extern const char* const kUnlitFragment;
extern const char* const kSpriteVertex;  // text and user-interface quads
extern const char* const kSpriteFragment;
extern const char* const kRibbonVertex;  // lines and trails
extern const char* const kRibbonFragment;
extern const char* const kBillboardVertex;  // particles
extern const char* const kBillboardFragment;

}  // namespace ringshot::render::shaders
