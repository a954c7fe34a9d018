#pragma once

// GLSL 3.30 sources of the renderer's programs.
namespace eng::gl_shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// Per instance: one draw covers every object sharing a mesh and textures.
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec3 iEmission;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec2 vUv;
out float vDistance;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vNormal = iNormalMatrix * aNormal;
  vColor = aColor * iColor;
  vEmission = iEmission;
  vUv = aUv;
  vDistance = length(world.xyz - uEye);
  gl_Position = uViewProj * world;
}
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

inline constexpr const char* kMeshFragment = "#version 330 core\n" ENG_FOG_GLSL R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec2 vUv;
in float vDistance;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uSunDirection), 0.0);
  vec3 rgb = base.rgb * (uAmbient + uSunColor * diffuse) + vEmission;
  outColor = vec4(ApplyFog(rgb, vDistance), base.a);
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
uniform int uAdditive;
out vec4 outColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = vColor.a * smoothstep(1.0, 0.0, r);
  if (uAdditive == 1) {
    // A bright core with a soft halo; additive, so fog would only wash it out.
    float core = smoothstep(0.35, 0.0, r);
    outColor = vec4(vColor.rgb * a + vec3(core * a), 1.0);
  } else {
    outColor = vec4(ApplyFog(vColor.rgb, vDistance), a);
  }
}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float t = clamp(dir.y, 0.0, 1.0);
  outColor = vec4(mix(uHorizon, uTop, pow(t, 0.6)), 1.0);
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
