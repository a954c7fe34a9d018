#pragma once

// GLSL 3.30 sources of the renderer's programs.
namespace eng::gl_shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 13) in float aSurface;
layout(location = 14) in vec2 aFinish;  // metallic, roughness of a vertex-finished material
// Per instance: one draw covers every object sharing a mesh and textures.
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec3 iEmission;
layout(location = 15) in vec4 iFinish;  // metallic, roughness, rim, take the vertex finish
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec2 vFinish;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec2 vUv;
out float vDistance;
out vec3 vWorld;
flat out int vSurface;
flat out float vRim;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vNormal = iNormalMatrix * aNormal;
  vColor = aColor * iColor;
  vEmission = iEmission;
  vUv = aUv;
  vDistance = length(world.xyz - uEye);
  vWorld = world.xyz;
  vSurface = int(aSurface + 0.5);
  vRim = iFinish.z;
  vFinish = mix(iFinish.xy, aFinish, iFinish.w);
  gl_Position = uViewProj * world;
}
)";

// The sun's shadow map: depth only, the same instanced layout as the mesh program.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Shared by the mesh and billboard programs: fog by distance from the eye.
#define ENG_FOG_GLSL                                                        \
  "uniform int uFogMode;\n"                                                 \
  "uniform vec4 uFog;\n" /* density, start, end, on */                      \
  "uniform vec3 uFogColor;\n"                                               \
  "vec3 ApplyFog(vec3 rgb, float d) {\n"                                    \
  "  if (uFog.w < 0.5) return rgb;\n"                                       \
  "  float f;\n"                                                            \
  "  if (uFogMode == 0) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);\n" \
  "  else if (uFogMode == 1) f = exp(-uFog.x * d);\n"                       \
  "  else f = exp(-(uFog.x * d) * (uFog.x * d));\n"                         \
  "  return mix(uFogColor, rgb, f);\n"                                      \
  "}\n"

// Surface layers (eng::Surface) the fragment programs treat specially.
#define ENG_SURFACE_GLSL "const int kWater = 6;\n"

inline constexpr const char* kMeshFragment = "#version 330 core\n" ENG_FOG_GLSL ENG_SURFACE_GLSL R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec2 vUv;
in float vDistance;
in vec3 vWorld;
flat in int vSurface;
flat in float vRim;
in vec2 vFinish;
uniform sampler2D uTexture;
uniform sampler2DArray uSurfaces;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowOn;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyHorizon;
uniform float uTime;
out vec4 outColor;
void main() {
  vec4 tex = texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 albedo = vColor.rgb * tex.rgb;
  float alpha = vColor.a * tex.a;
  if (vSurface > 0) {
    vec4 s;
    if (vSurface == kWater) {
      // Two copies drifting apart make the ripples move; their difference tilts the normal.
      vec4 a = texture(uSurfaces, vec3(vUv + vec2(0.021, 0.013) * uTime, kWater));
      vec4 b = texture(uSurfaces, vec3(vUv * 1.7 + vec2(-0.017, 0.011) * uTime, kWater));
      s = vec4((a.rgb + b.rgb) * 0.5, 1.0);
      n = normalize(n + vec3(a.r - b.r, 0.0, a.r + b.r - 1.6) * 0.8);
    } else {
      s = texture(uSurfaces, vec3(vUv, float(vSurface)));
      // Cut-out texels vanish on transparent materials. No discard: it would cost every
      // opaque pixel its early depth test on software renderers.
      alpha *= step(0.45, s.a);
    }
    float tint = clamp((s.a - 0.5) * 2.0, 0.0, 1.0);
    albedo = s.rgb * mix(vec3(1.0), vColor.rgb, tint) * tex.rgb;
  }
  float diffuse = max(dot(n, -uSunDirection), 0.0);
  float sunlit = 1.0;
  if (uShadowOn > 0.5 && diffuse > 0.0) {
    // Pushed out along the normal against acne; the driver's filtered comparison softens the
    // edge over the four nearest texels.
    vec4 at = uShadowMatrix * vec4(vWorld + n * 0.04, 1.0);
    float lit = texture(uShadowMap, at.xyz);
    // Fade out towards the map's edge, so its end is not a line across the street.
    vec2 edge = abs(at.xy - 0.5) * 2.0;
    float fade = smoothstep(0.8, 1.0, max(edge.x, edge.y));
    sunlit = mix(lit, 1.0, fade);
  }
  diffuse *= sunlit;
  // Light from the sky above is a little stronger than the light bounced up from the ground.
  vec3 ambient = uAmbient * (0.8 + 0.3 * (n.y * 0.5 + 0.5));
  float metallic = vFinish.x;
  float roughness = clamp(vFinish.y, 0.04, 1.0);
  vec3 rgb = albedo * (1.0 - metallic * 0.6) * (ambient + uSunColor * diffuse) + vEmission;
  vec3 toEye = normalize(uEye - vWorld);
  if (roughness < 0.95) {
    // The sun's highlight: sharper and brighter the smoother the finish, tinted by metal, and
    // a hint of the sky in metal and lacquer.
    vec3 halfway = normalize(toEye - uSunDirection);
    float shininess = 2.0 / (roughness * roughness * roughness * roughness) + 2.0;
    float strength = (1.0 - roughness) * (shininess + 8.0) / 80.0;
    vec3 tint = mix(vec3(0.5), albedo * 1.5, metallic);
    rgb += tint * uSunColor * pow(max(dot(n, halfway), 0.0), min(shininess, 400.0)) * strength * sunlit;
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
    rgb += uSkyHorizon * (fresnel * 0.25 + metallic * 0.25) * (1.0 - roughness);
  }
  if (vSurface == kWater) {
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    rgb = mix(rgb, uSkyHorizon, fresnel * 0.55);
    rgb += uSunColor * pow(max(dot(reflect(uSunDirection, n), toEye), 0.0), 80.0) * 0.8;
  }
  if (vRim > 0.0) alpha *= pow(1.0 - abs(dot(n, toEye)), vRim);
  outColor = vec4(ApplyFog(rgb, vDistance), alpha);
}
)";

inline constexpr const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDistance = length(aPosition - uEye);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kBillboardFragment = "#version 330 core\n" ENG_FOG_GLSL R"(
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform int uAdditive;  // 0 alpha-blended particles, 1 additive flares, 2 ground shadows
out vec4 outColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = vColor.a * (uAdditive == 2 ? 1.0 - smoothstep(0.45, 1.0, r) : 1.0 - smoothstep(0.0, 1.0, r));
  if (uAdditive == 1) {
    // A bright core with a soft halo; additive, so fog would only wash it out.
    float core = smoothstep(0.35, 0.0, r);
    outColor = vec4(vColor.rgb * a + vec3(core * a), 1.0);
  } else {
    outColor = vec4(ApplyFog(vColor.rgb, vDistance), a);
  }
}
)";

// Drawn after the opaque meshes at the far plane, so only the open sky is shaded.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform sampler2DArray uSurfaces;
uniform float uCloudLayer;
uniform float uTime;
out vec4 outColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float t = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uTop, pow(t, 0.6));
  float toSun = max(dot(dir, -uSunDirection), 0.0);
  sky += uSunColor * (pow(toSun, 900.0) * 2.0 + pow(toSun, 10.0) * 0.12);
  if (dir.y > 0.0) {
    // A cloud deck overhead, seen flatter and thinner towards the horizon.
    vec2 uv = dir.xz / (dir.y + 0.12) * 0.35 + vec2(0.004, 0.002) * uTime;
    vec4 cloud = texture(uSurfaces, vec3(uv, uCloudLayer));
    float lit = 0.92 + 0.12 * toSun;
    float amount = cloud.a * smoothstep(0.02, 0.25, dir.y);
    sky = mix(sky, vec3(0.97, 0.97, 0.99) * (0.8 + 0.2 * cloud.r) * lit, amount);
  }
  outColor = vec4(sky, 1.0);
}
)";

inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace eng::gl_shaders
