#pragma once

#include "content/data_reader.h"
#include "economy/vehicle_manager.h"
#include "platform/engine.h"

namespace vandrell {

// Builds the bike and rider templates, the bike-sound and brake-dust templates, the surface list
// and the rating limits from data/bikes/bikes.json into the catalogue. Templates live under one
// inactive root, so only their copies run.
void BuildVehicleCatalogue(Scene& scene, VehicleManager& vehicles);
// The workshop's paints, wheel sets and underglows from data/workshop.json.
void BuildWorkshopCatalogue(Scene& scene, VehicleManager& vehicles);
// The same from workshop.json's contents already read.
void BuildWorkshopCatalogue(Scene& scene, VehicleManager& vehicles, const DataValue& data);

namespace templates {

// A shape of the built-in meshes as a child part, metres.
GameObject& Part(Scene& scene, Transform& parent, const std::string& name, const MeshPtr& mesh,
                 const Vector3& position, const Vector3& scale, const Color& color,
                 const Quaternion& rotation = Quaternion::identity);
GameObject& Node(Scene& scene, Transform& parent, const std::string& name, const Vector3& position,
                 const Quaternion& rotation = Quaternion::identity);
Color ColorOf(const DataValue& rgba);

BikeConfig& BuildBikeTemplate(Scene& scene, Transform& root, int id, const DataValue& bike, const DataValue& siren);
RiderConfig& BuildRiderTemplate(Scene& scene, Transform& root, int id, const DataValue& rider,
                                const AnimatorControllerPtr& animations);

}  // namespace templates
}  // namespace vandrell
