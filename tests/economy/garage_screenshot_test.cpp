// Renders the garage screens with the real renderer and keeps the pictures in the build folder
// for a person to look at: bike select with an owned and a locked bike, rider select with its
// rider, and the workshop with each category.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "garage_fixture.h"

namespace vandrell {
namespace {

class GarageScreenshotTest : public test::GarageTest {
 protected:
  FrontEndMode Mode() const override { return FrontEndMode::Offscreen; }

  void Shoot(const std::string& name) {
    engine().RunFrames(3, 1.0f / 60);
    Image frame;
    ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
    engine().StepFrame(1.0f / 60);
    std::filesystem::create_directories(VANDRELL_SCREENSHOT_DIR);
    ASSERT_EQ(frame.width, 1280) << name;
    ASSERT_TRUE(Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/garage_" + name + ".png", frame)) << name;
  }
};

TEST_F(GarageScreenshotTest, GarageScreensRender) {
  record->PlayerCash = 40000;
  engine().RunFrames(1, 1.0f / 60);
  VehicleManager& vehicles = *this->vehicles;

  Shoot("bike_select_owned");
  vehicles.ChangeSelectedBike(1);
  Shoot("bike_select_locked");
  game->GoRiderSelect();
  Shoot("rider_select");
  vehicles.ChangeSelectedRider(1);
  Shoot("rider_select_locked");
  vehicles.ChangeSelectedRider(-1);

  game->GoGarage();
  game->GoWorkshop();
  Shoot("workshop");
  vehicles.SetCustomisationCategory(CustomisationCategory::Paint);
  vehicles.OnCustomisationItemClicked(3);
  Shoot("workshop_paint_preview");
  vehicles.OnCustomisationItemClicked(7);
  Shoot("workshop_paint_locked");
  vehicles.UndoSelectedUpgrade();
  vehicles.SetCustomisationCategory(CustomisationCategory::Wheels);
  vehicles.OnCustomisationItemClicked(3);
  Shoot("workshop_wheels");
  vehicles.UndoSelectedUpgrade();
  vehicles.SetCustomisationCategory(CustomisationCategory::Underglow);
  vehicles.OnCustomisationItemClicked(2);
  Shoot("workshop_underglow");
  vehicles.UndoSelectedUpgrade();

  // In the ride, the garage button flashes once a new bike is affordable.
  RideInto(0);
  vehicles.NotifyPlayerVehicleAvailable(1);
  engine().RunFrames(15, 1.0f / 60);
  Shoot("ingame_bike_affordable");
  engine().Shutdown();
}

// The bike's stat lines and counter are built at run time and still come out in the language.
TEST_F(GarageScreenshotTest, TheBikeSelectSpeaksGermanWithItsBuiltLines) {
  vehicles->ChangeSelectedBike(1);
  Catalogue::SetLanguage(eng::ContentFolder(), "de");
  engine().RunFrames(1, 1.0f / 60);  // chosen over the garage: the lines follow without a new bike
  BikeSelectUI& ui = vehicles->bikeSelectUI;
  EXPECT_EQ(ui.counterLabel->text(), "BIKE 2 / 4");
  EXPECT_EQ(ui.speedLabel->text().rfind("TEMPO | ", 0), 0u) << ui.speedLabel->text();
  EXPECT_EQ(ui.strengthLabel->text().rfind("STABILITÄT | ", 0), 0u) << ui.strengthLabel->text();
  Shoot("bike_select_de");
  Catalogue::SetLanguage(eng::ContentFolder(), "en");
  engine().Shutdown();
}

}  // namespace
}  // namespace vandrell
