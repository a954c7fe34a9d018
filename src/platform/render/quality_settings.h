#pragma once

namespace eng {

// Blob: a soft disc under each BlobShadow; Map: the sun's shadow map (every opaque mesh casts).
enum class ShadowQuality { Off, Blob, Map };

// Graphics quality facts and switches. The desktop reports the middle tier. The level itself
// scales nothing; a graphics preset sets the switches below.
class QualitySettings {
 public:
  static int GetQualityLevel() { return State().level; }
  static void SetQualityLevel(int level) { State().level = level; }
  // 0 = the weakest devices; the desktop is tier 1.
  static int graphicsTier() { return 1; }
  // Longest step a particle simulation takes in one go, seconds.
  static float maximumParticleDeltaTime() { return State().maximumParticleDeltaTime; }
  static void SetMaximumParticleDeltaTime(float seconds) { State().maximumParticleDeltaTime = seconds; }
  // The player's graphics preset, for the renderer and effects to read: 0 = low, 1 = medium,
  // 2 = high. Draw distance scales the cameras' far planes; low keeps the blob shadows, no
  // anti-aliasing and half-size surface textures; medium and high cast the sun's shadows from a
  // map, larger and reaching farther on high, and smooth edges by multisampling.
  static int shadowQuality() { return State().shadowQuality; }
  static int particleQuality() { return State().particleQuality; }
  static float drawDistanceScale() { return State().drawDistanceScale; }
  static void SetPreset(int shadows, int particles, float drawDistanceScale) {
    State().shadowQuality = shadows;
    State().particleQuality = particles;
    State().drawDistanceScale = drawDistanceScale;
    SetShadows(shadows > 0 ? ShadowQuality::Map : ShadowQuality::Blob);
    SetShadowMap(shadows >= 2 ? 2048 : 1024, shadows >= 2 ? 90.0f : 50.0f);
    SetMsaaSamples(shadows >= 2 ? 4 : shadows == 1 ? 2 : 0);
    SetSurfaceTextureSize(shadows > 0 ? 256 : 128);
  }
  // The sun's shadow map with ShadowQuality::Map: texels along each side, and metres ahead of
  // the camera that it covers.
  static int shadowMapSize() { return State().shadowMapSize; }
  static float shadowReach() { return State().shadowReach; }
  static void SetShadowMap(int texels, float metres) {
    State().shadowMapSize = texels < 256 ? 256 : texels > 4096 ? 4096 : texels;
    State().shadowReach = metres < 10 ? 10 : metres;
  }
  // Samples per pixel, 0 for none; the renderer takes what the driver offers up to this.
  static int msaaSamples() { return State().msaaSamples; }
  static void SetMsaaSamples(int samples) { State().msaaSamples = samples < 0 ? 0 : samples > 16 ? 16 : samples; }
  // Whether a software rasteriser multisamples too. Off by default: it pays for every sample on
  // the CPU, about doubling the frame, for edges a player on such a machine would trade for speed.
  static bool msaaOnSoftwareRaster() { return State().msaaOnSoftwareRaster; }
  static void SetMsaaOnSoftwareRaster(bool on) { State().msaaOnSoftwareRaster = on; }
  // Soft shadows under the objects that carry a BlobShadow, or none.
  static ShadowQuality shadows() { return State().shadows; }
  static void SetShadows(ShadowQuality quality) { State().shadows = quality; }
  // Pixels along each side of a surface texture (32 to 1024, rounded to a power of two); the
  // renderer rebuilds its textures when it changes.
  static int surfaceTextureSize() { return State().surfaceTextureSize; }
  static void SetSurfaceTextureSize(int pixels) {
    int size = 32;
    while (size < pixels && size < 1024) size *= 2;
    State().surfaceTextureSize = size;
  }

 private:
  struct Values {
    int level = 2;
    float maximumParticleDeltaTime = 0.03f;
    int shadowQuality = 2;
    int particleQuality = 2;
    float drawDistanceScale = 1;
    ShadowQuality shadows = ShadowQuality::Blob;
    int surfaceTextureSize = 256;
    int shadowMapSize = 2048;
    float shadowReach = 90;
    int msaaSamples = 0;
    bool msaaOnSoftwareRaster = false;
  };
  static Values& State() {
    static Values values;
    return values;
  }
};

}  // namespace eng
