#include "content/maps/map_look.h"

#include <algorithm>
#include <stdexcept>

#include "content/data_reader.h"

namespace vandrell {

namespace {

Color ReadColor(const DataValue& v) {
  v.Size(3);
  return {v[0].AsFloat(0, 1), v[1].AsFloat(0, 1), v[2].AsFloat(0, 1), 1.0f};
}

}  // namespace

LookData LoadLook(const std::string& name) {
  const DataValue all = DataValue::ReadFile(eng::ContentFolder() / "maps" / "looks.json");
  const DataValue& v = all[name];
  static const char* const kKeys[] = {"sunEuler", "sunColor", "sunIntensity", "ambient", "fog",
                                      "fogStart", "fogEnd", "skyTop", "skyHorizon"};
  for (const std::string& key : v.keys()) {
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      throw DataError("looks.json: unknown key \"" + key + "\" in \"" + name + "\"");
  }
  LookData look;
  const DataValue& e = v["sunEuler"];
  e.Size(3);
  look.sunEuler = {e[0].AsFloat(-360, 360), e[1].AsFloat(-360, 360), e[2].AsFloat(-360, 360)};
  look.sunColor = ReadColor(v["sunColor"]);
  look.sunIntensity = v["sunIntensity"].AsFloat(0, 8);
  look.ambient = ReadColor(v["ambient"]);
  look.fog = v["fog"].AsBool();
  look.fogStart = v["fogStart"].AsFloat(0, 100000);
  look.fogEnd = v["fogEnd"].AsFloat(look.fogStart, 100000);
  look.skyTop = ReadColor(v["skyTop"]);
  look.skyHorizon = ReadColor(v["skyHorizon"]);
  return look;
}

void MapLook::Apply() const {
  RenderSettingsData& s = RenderSettings::current();
  s.ambientLight = look.ambient;
  s.fog = look.fog;
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = look.fogStart;
  s.fogEndDistance = look.fogEnd;
  // Far hills fade into the horizon rather than into a colour of their own.
  s.fogColor = look.skyHorizon;
  s.skyTopColor = look.skyTop;
  s.skyHorizonColor = look.skyHorizon;
}

void AddMapLook(Scene& scene, GameObject& root, const std::string& name) {
  MapLook& component = root.AddComponent<MapLook>();
  component.look = LoadLook(name);
  GameObject& sun = scene.CreateObject("Sun", &root.transform());
  sun.transform().SetRotation(Quaternion::Euler(component.look.sunEuler.x, component.look.sunEuler.y,
                                                component.look.sunEuler.z));
  Light& light = sun.AddComponent<Light>();
  light.color = component.look.sunColor;
  light.intensity = component.look.sunIntensity;
  // It woke before its look was set.
  if (root.activeInHierarchy()) component.Apply();
}

}  // namespace vandrell
