/*
 * Holds the GLSL text for meshes, sprites, ribbons and billboards as string constants. The vertex
 * stages place their vertices in world space and then apply uViewProjection. Meshes are shaded
 * either in the vertex stage, which passes on a finished colour, or in the fragment stage, which
 * needs the world position and normal as well. Stages are matched by the names and types of their
 * in and out variables, and the layout locations must agree with the vertex buffers, so a change
 * to either has to be made on both sides.
 */
#include "platform/render/ShaderSources.h"

namespace ringshot::render::shaders {

// The model matrix arrives as four column vectors in locations 3 to 6, because a vertex attribute
// holds at most four components. Normals have their own 3x3 matrix, since under uneven scaling the
// model matrix would tilt them off their surfaces. vNormal is left unnormalised: interpolation
// would change its length anyway, so the lit fragment stage normalises it per pixel.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = aColor * iColor;
    gl_Position = uViewProjection * world;
}
)";

// The look of lit meshes, used by both lit programs: key light + ambient + rim + highlight (+ spot).
const char* const kLighting = R"(
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRim;
uniform float uSpecular;
uniform float uShininess;
uniform float uOpacity;
#ifdef SPOT_LIGHT
uniform vec3 uSpotPosition;
uniform vec3 uSpotDirection;
uniform vec3 uSpotColor;
uniform float uSpotRange;
uniform float uSpotCosOuter;
uniform float uSpotCosInner;
#endif
vec4 shade(vec3 n, vec3 world, vec4 color) {
    vec3 v = normalize(uCameraPosition - world);
    vec3 l = -uLightDirection;
    vec3 light = uAmbient + uLightColor * max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), uShininess) * uSpecular;
#ifdef SPOT_LIGHT
    {
        vec3 fromSpot = world - uSpotPosition;
        float dist = length(fromSpot);
        vec3 dir = fromSpot / max(dist, 1e-4);
        float cone = smoothstep(uSpotCosOuter, uSpotCosInner, dot(dir, uSpotDirection));
        float fade = clamp(1.0 - dist / uSpotRange, 0.0, 1.0);
        light += uSpotColor * cone * fade * fade * max(dot(n, -dir), 0.0);
    }
#endif
    // The rim is added, not multiplied, so near-black blocks still show a light edge against the sky.
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * uRim;
    vec3 rgb = color.rgb * light + vec3(highlight) + mix(vec3(0.8, 0.85, 1.0), color.rgb, 0.35) * rim;
    float alpha = clamp(color.a * uOpacity + rim * (1.0 - uOpacity), 0.0, 1.0);
    return vec4(rgb, alpha);
}
)";

// Without a spot light the lighting runs per vertex: a directional light on a flat face is the same at
// every pixel, and the rim and the highlight change little across a block's face at the ring's
// distance. A software rasteriser then shades each pixel with a copy.
const char* const kLitVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vColor = shade(n, world.xyz, aColor * iColor);
    gl_Position = uViewProjection * world;
}
)";

// Pairs with kLitVertexMain, whose colour already includes light, rim and opacity, so nothing more
// is applied here.
const char* const kColorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// A spot light's cone is narrower than a face: with one, the lighting runs per pixel.
const char* const kLitFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = shade(normalize(vNormal), vWorld, vColor);
}
)";

// Declares the same inputs that kMeshVertex writes but uses only the colour: mesh colour times
// instance colour, with no light or uOpacity.
const char* const kUnlitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Positions are already in world space, so there is no model matrix and quads of different objects
// can share one draw call.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    // The atlas holds distance fields (0.5 on the outline): the edge is ramped over one screen pixel
    // whatever the size the glyph is drawn at. The solid patch (1.0) is inside everywhere.
    float field = texture(uAtlas, vUv).r;
    float ramp = max(fwidth(field), 1e-4);
    float coverage = clamp((field - 0.5) / ramp + 0.5, 0.0, 1.0);
    if (coverage * vColor.a < 0.004) discard;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Takes finished world-space vertices, so the shape and any turn towards the camera must already
// be in the buffer.
const char* const kRibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Colour and alpha are interpolated between vertices, so differing vertex alphas give a smooth
// fade along the strip.
const char* const kRibbonFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Corners are offset along the camera's right and up axes, which keeps the quad parallel to the
// picture. With unit axes along x and y, centre (0, 0, 5), size 2 and corner (0.5, 0.5) give (1,
// 1, 5). Corners at plus and minus 0.5 thus make iCenterSize.w the full edge length.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    vec3 world = iCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCenterSize.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Draws a soft disc that reaches zero at 0.5 from the centre, the edge of a quad with corners at
// plus and minus 0.5. Halfway out, at 0.25, glow is 0.5 and alpha is scaled by 0.25, since the
// square makes the falloff steeper near the centre. Pixels outside the disc are discarded.
const char* const kBillboardFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner) * 2.0;
    float glow = clamp(1.0 - d, 0.0, 1.0);
    if (glow <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * glow * glow);
}
)";

}  // namespace ringshot::render::shaders
