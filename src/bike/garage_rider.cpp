#include "bike/garage_rider.h"

#include "bike/bike_config.h"

namespace vandrell {
namespace {

constexpr float kBesideBike = 0.95f;  // metres to the bike's right
constexpr float kBootSole = 0.08f;    // metres below the ankle bone

}  // namespace

// The leg bones hang straight down from the pelvis when standing.
float RiderStandingHeight(const Transform& riderRoot) {
  float drop = 0;
  for (const char* bone : {"Pelvis", "LegUpperL", "LegLowerL", "AnkleL"}) {
    if (const Transform* t = riderRoot.FindDeep(bone)) drop += t->localPosition().y;
  }
  return kBootSole - drop;
}

void StandOnGarageFloor(Transform& riderRoot) {
  Transform* pelvis = riderRoot.FindDeep("Pelvis");
  if (!pelvis) return;
  const float lift = RiderStandingHeight(riderRoot) - kGarageRootAboveFloor;
  pelvis->SetLocalPosition(pelvis->localPosition() + Vector3::up * lift);
}

Transform& StandRiderBeside(Scene& scene, const RiderConfig& rider, const Transform& bike) {
  const Vector3 spot = bike.position() + bike.right() * kBesideBike;
  GameObject& copy = scene.Instantiate(rider.gameObject(), nullptr);
  Transform& root = copy.transform();
  root.SetPositionAndRotation(spot + Vector3::up * kGarageRootAboveFloor, bike.rotation() * Quaternion::Euler(0, -60, 0));
  copy.SetActive(true);  // its RiderConfig picks the garage pose
  return root;
}

}  // namespace vandrell
