#pragma once

namespace ringshot::render::shaders {

// GLSL 3.30 core sources of the renderer's programs. Lighting runs in engine (left-handed) world space.
extern const char* const kMeshVertex;  // instanced meshes, lit per pixel or unlit
// The sources below have no #version line: the program puts it first, then `#define SPOT_LIGHT 1` when
// a spot light is on, then kLighting, then the stage's main.
extern const char* const kLighting;         // `vec4 shade(normal, world position, colour)` and its uniforms
extern const char* const kLitVertexMain;    // instanced meshes lit per vertex (no spot light)
extern const char* const kLitFragmentMain;  // lit per pixel (with a spot light), after kMeshVertex
extern const char* const kColorFragment;    // the interpolated colour (has its #version line)
extern const char* const kUnlitFragment;
extern const char* const kSpriteVertex;  // text and user-interface quads
extern const char* const kSpriteFragment;
extern const char* const kRibbonVertex;  // lines and trails
extern const char* const kRibbonFragment;
extern const char* const kBillboardVertex;  // particles
extern const char* const kBillboardFragment;

}  // namespace ringshot::render::shaders
