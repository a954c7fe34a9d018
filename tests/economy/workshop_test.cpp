// The workshop: previews, choosing with its charge, undo, refitting, the lock reasons and the
// fitted parts on the garage model.
#include <gtest/gtest.h>

#include "economy/collectable_manager.h"
#include "garage_fixture.h"

namespace vandrell {
namespace {

using Category = CustomisationCategory;

class WorkshopTest : public test::GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    record->PlayerCash = 20000;
    game->GoWorkshop();
  }
  BikeCustomiseUI& ui() { return vehicles->bikeCustomiseUI; }
  // The colour of the model's first paintable part.
  Color PaintOnBike() {
    const BikeRecolorData& part = vehicles->activeBikeConfig->bikeRecolorData.at(0);
    return part.renderer->materials()[size_t(part.materialSlots.at(0))].color;
  }
  bool Choosing() { return Shown(ui().chooseButton) && Shown(ui().undoButton); }
  void Collect(CollectableType type, int count) {
    CollectableManager& collectables = *CollectableManager::instance;
    for (const CollectableData& entry : collectables.collectables)
      if (entry.type == type && count > 0) record->collectables[size_t(entry.id)] = true, --count;
  }
};

TEST_F(WorkshopTest, APaintIsPreviewedBoughtAndChargedAgainWhenRefitted) {
  EXPECT_FALSE(Shown(ui().activeCustomisationItemPanelObj)) << "no category on entry";
  vehicles->SetCustomisationCategory(Category::Paint);
  EXPECT_EQ(ui().paintCategoryBGSprite->spriteName(), "Btn_Good_s");
  EXPECT_EQ(ui().wheelCategoryBGSprite->spriteName(), "WhiteSquare");
  ASSERT_EQ(vehicles->activeUpgradeItems.size(), vehicles->paintUpgrades.size());
  EXPECT_EQ(vehicles->activeUpgradeItems[0]->bgSprite->spriteName(), "Btn_Good_s") << "the default paint is fitted";
  const Color white = PaintOnBike();

  // Tapping the fitted paint offers nothing to buy.
  vehicles->OnCustomisationItemClicked(0);
  EXPECT_FALSE(Choosing());

  vehicles->OnCustomisationItemClicked(3);
  EXPECT_TRUE(Choosing());
  EXPECT_EQ(ui().chooseTitleLabel->text(), "PAINT IT!");
  EXPECT_EQ(ui().chooseIconSprite->spriteName(), "paint-bucket");
  EXPECT_EQ(ui().choosePriceLabel->text(), ":credit: 5,000");
  EXPECT_EQ(PaintOnBike(), vehicles->paintUpgrades[3].paintColor) << "the bike shows the paint before it is bought";
  vehicles->UndoSelectedUpgrade();
  EXPECT_FALSE(Choosing());
  EXPECT_EQ(PaintOnBike(), white);
  EXPECT_EQ(record->PlayerCash, 20000);

  vehicles->OnCustomisationItemClicked(3);
  vehicles->PurchaseSelectedUpgrade();
  EXPECT_EQ(Title(), "PURCHASE PAINT?");
  EXPECT_EQ(Body(), "ARE YOU SURE YOU WANT TO PURCHASE THIS PAINT FOR :credit: 5,000?");
  EXPECT_EQ(popup->YesLabel->text(), "PURCHASE");
  EXPECT_EQ(popup->NoLabel->text(), "CANCEL");
  popup->OnYesClick();
  EXPECT_EQ(record->PlayerCash, 15000);
  EXPECT_EQ(record->equippedPaintId[0], 3);
  EXPECT_FALSE(Choosing());
  EXPECT_EQ(vehicles->activeUpgradeItems[3]->bgSprite->spriteName(), "Btn_Good_s");
  EXPECT_EQ(vehicles->activeUpgradeItems[0]->bgSprite->spriteName(), "Btn_Good_n");

  // Back to the default paint is free; the bought paint costs again.
  vehicles->OnCustomisationItemClicked(0);
  EXPECT_EQ(ui().choosePriceLabel->text(), "FREE!");
  vehicles->PurchaseSelectedUpgrade();
  EXPECT_EQ(record->PlayerCash, 15000);
  EXPECT_EQ(record->equippedPaintId[0], 0);
  vehicles->OnCustomisationItemClicked(3);
  vehicles->PurchaseSelectedUpgrade();
  popup->OnYesClick();
  EXPECT_EQ(record->PlayerCash, 10000);

  // The next build of the bike, in the garage or a map, wears it.
  game->GoGarage();
  EXPECT_EQ(PaintOnBike(), vehicles->paintUpgrades[3].paintColor);
}

TEST_F(WorkshopTest, TooLittleCashKeepsThePreviewAndChangesNothing) {
  record->PlayerCash = 1000;
  vehicles->SetCustomisationCategory(Category::Wheels);
  vehicles->OnCustomisationItemClicked(3);
  vehicles->PurchaseSelectedUpgrade();
  popup->OnYesClick();
  EXPECT_EQ(Body(), "NEED AN EXTRA 9,000 CASH FOR WHEELS!");
  EXPECT_EQ(record->PlayerCash, 1000);
  EXPECT_EQ(record->equippedWheelId[0], -1);
  EXPECT_TRUE(Choosing()) << "the preview stays";
}

TEST_F(WorkshopTest, WheelsAndUnderglowAreFittedOnTheModel) {
  Transform& front = *vehicles->activeBikeConfig->frontWheelSpawnTransform;
  ASSERT_TRUE(vehicles->activeFrontWheel);
  EXPECT_EQ(vehicles->activeFrontWheel->transform().parent(), &front);
  EXPECT_FALSE(vehicles->activeUnderglow) << "no underglow to start with";

  vehicles->SetCustomisationCategory(Category::Underglow);
  vehicles->OnCustomisationItemClicked(2);
  ASSERT_TRUE(vehicles->activeUnderglow);
  EXPECT_EQ(vehicles->activeUnderglow->transform().parent(), &vehicles->activeBikeConfig->bikeContainer->transform());
  EXPECT_EQ(ui().chooseTitleLabel->text(), "GLOW IT!");
  vehicles->PurchaseSelectedUpgrade();
  popup->OnYesClick();
  EXPECT_EQ(record->equippedUnderglowId[0], 2);

  // Fitting no underglow (id 0) removes it, and costs its price of nothing.
  vehicles->OnCustomisationItemClicked(0);
  engine().RunFrames(1, 1.0f / 60);
  EXPECT_FALSE(vehicles->activeUnderglow);
  vehicles->UndoSelectedUpgrade();
  EXPECT_TRUE(vehicles->activeUnderglow) << "undo refits the equipped underglow";

  vehicles->SetCustomisationCategory(Category::Wheels);
  vehicles->OnCustomisationItemClicked(2);
  GameObject* previewed = vehicles->activeFrontWheel.get();
  vehicles->UndoSelectedUpgrade();
  EXPECT_NE(vehicles->activeFrontWheel.get(), previewed);
}

TEST_F(WorkshopTest, LockedItemsShowWhatIsMissing) {
  Collect(CollectableType::StuntJump, 2);
  vehicles->SetCustomisationCategory(Category::Wheels);
  const int gold = 4;  // needs 5 stunt jumps
  EXPECT_FALSE(vehicles->IsWheelUpgradeUnlocked(gold));
  EXPECT_TRUE(Shown(vehicles->activeUpgradeItems[size_t(gold)]->statusOverlay));
  vehicles->OnCustomisationItemClicked(gold);
  EXPECT_TRUE(Shown(ui().lockReasonContainer));
  EXPECT_FALSE(Choosing());
  EXPECT_EQ(ui().lockReasonTitleLabel->text(), "COMPLETE OBJECTIVES TO UNLOCK!\n[sup]COLLECT 3 MORE STUNT JUMPS[/sup]");
  EXPECT_FLOAT_EQ(ui().lockReasonStuntJumpsBar->rightAnchor.relative, 0.4f);
  EXPECT_EQ(ui().lockReasonStuntJumpsValueLabel->text(), "2/5");
  EXPECT_TRUE(ui().lockReasonStuntJumpsValueLabel->gameObject().activeInHierarchy());
  EXPECT_FALSE(ui().lockReasonStarsValueLabel->gameObject().activeInHierarchy()) << "no bar for what is not needed";
  EXPECT_FALSE(ui().lockReasonTrohpiesValueLabel->gameObject().activeInHierarchy());
  vehicles->PurchaseSelectedUpgrade();
  EXPECT_EQ(record->equippedWheelId[0], -1) << "a locked item cannot be bought";

  // Leaving a locked preview needs no question.
  vehicles->SetCustomisationCategory(Category::Paint);
  EXPECT_EQ(vehicles->activeCustomisationCategory, Category::Paint);
  EXPECT_FALSE(Shown(ui().lockReasonContainer));

  Collect(CollectableType::StuntJump, 5);
  EXPECT_TRUE(vehicles->IsWheelUpgradeUnlocked(gold));
}

TEST_F(WorkshopTest, LeavingAnUnboughtPreviewAsksFirst) {
  vehicles->SetCustomisationCategory(Category::Wheels);
  vehicles->OnCustomisationItemClicked(2);
  vehicles->SetCustomisationCategory(Category::Underglow);
  EXPECT_EQ(Title(), "YOU HAVEN'T PURCHASED THE SELECTED WHEELS!");
  EXPECT_EQ(Body(), "TAP 'WHEEL IT!' TO USE THESE WHEELS OR UNDO TO REVERT BACK.");
  EXPECT_EQ(popup->YesLabel->text(), "KEEP PREVIEWING WHEELS");
  EXPECT_EQ(popup->NoLabel->text(), "UNDO WHEELS");
  popup->OnYesClick();
  EXPECT_EQ(vehicles->activeCustomisationCategory, Category::Wheels);
  EXPECT_TRUE(Choosing());

  vehicles->SetCustomisationCategory(Category::Underglow);
  popup->OnNoClick();
  EXPECT_EQ(vehicles->activeCustomisationCategory, Category::Underglow);
  EXPECT_FALSE(Choosing());
  EXPECT_FALSE(vehicles->isUnownedUpgradeSelected);
}

TEST_F(WorkshopTest, DecalsAndStatUpgradesAnswerWithTheirPopups) {
  vehicles->SetCustomisationCategory(Category::Paint);
  struct Case {
    Category category;
    const char* title;
    const char* body;
  };
  for (const Case& c : {Case{Category::Decals, "BIKE SKINS COMING SOON!",
                             "LET US KNOW IN A REVIEW IF YOU HAVE ANY IDEAS FOR SKINS!"},
                        Case{Category::StatUpgrades, "BIKE STAT UPGRADES COMING SOON!",
                             "THIS WILL BE ADDED IN A FUTURE UPDATE!"}}) {
    vehicles->SetCustomisationCategory(c.category);
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Body(), c.body);
    EXPECT_EQ(vehicles->activeCustomisationCategory, Category::Paint);
  }
  EXPECT_TRUE(Shown(ui().shareButton)) << "idle, the workshop offers the photo button";
  EXPECT_EQ(ui().shareButton.get(), FindUiObject(engine().scene(), "WorkshopShare"));
}

}  // namespace
}  // namespace vandrell
