// The workshop: category tabs, the item list, previews on the bike, choosing with its charge,
// undo, the lock reasons, and fitting the equipped paint, wheels and underglow.
#include <algorithm>

#include "economy/cash_manager.h"
#include "economy/collectable_manager.h"
#include "economy/garage_record.h"
#include "economy/vehicle_manager.h"
#include "ui/message_popup_manager.h"

namespace vandrell {

using Category = CustomisationCategory;
using garage::Entry;
using garage::Record;

namespace {

// What the workshop says about a category's items.
struct CategoryWords {
  const char* noun;          // in the shortfall text and the list's title
  const char* chooseTitle;   // on the choose button
  const char* chooseIcon;
  const char* previewTitle;  // the question on leaving an unbought preview
  const char* previewBody;
  const char* keepLabel;
  const char* undoLabel;
  const char* buyTitle;
  const char* buyBody;
};

const CategoryWords* WordsOf(Category category) {
  static const CategoryWords paint{"PAINT", "PAINT IT!", "paint-bucket",
                                   "YOU HAVEN'T PURCHASED THE SELECTED PAINT!",
                                   "TAP 'PAINT IT!' TO USE THIS PAINT OR UNDO TO REVERT BACK.",
                                   "KEEP PREVIEWING PAINT", "UNDO PAINT", "PURCHASE PAINT?",
                                   "ARE YOU SURE YOU WANT TO PURCHASE THIS PAINT FOR :credit: "};
  static const CategoryWords wheels{"WHEELS", "WHEEL IT!", "wheel",
                                    "YOU HAVEN'T PURCHASED THE SELECTED WHEELS!",
                                    "TAP 'WHEEL IT!' TO USE THESE WHEELS OR UNDO TO REVERT BACK.",
                                    "KEEP PREVIEWING WHEELS", "UNDO WHEELS", "PURCHASE WHEELS?",
                                    "ARE YOU SURE YOU WANT TO PURCHASE THESE WHEELS FOR :credit: "};
  static const CategoryWords underglow{"UNDERGLOW", "GLOW IT!", "light",
                                       "YOU HAVEN'T PURCHASED THE SELECTED UNDERGLOW!",
                                       "TAP 'GLOW IT!' TO USE THIS UNDERGLOW OR UNDO TO REVERT BACK.",
                                       "KEEP PREVIEWING UNDERGLOW", "UNDO UNDERGLOW", "PURCHASE UNDERGLOW?",
                                       "ARE YOU SURE YOU WANT TO PURCHASE THIS UNDERGLOW FOR :credit: "};
  switch (category) {
    case Category::Paint: return &paint;
    case Category::Wheels: return &wheels;
    case Category::Underglow: return &underglow;
    default: return nullptr;
  }
}

void ShowPopup(const std::string& title, const std::string& body) {
  if (MessagePopupManager* popups = MessagePopupManager::instance) popups->ShowMessage(title, body);
}

std::string PriceText(int price) { return price <= 0 ? "FREE!" : ":credit: " + ThousandsText(price); }

int Collected(CollectableType type) {
  CollectableManager* collectables = CollectableManager::instance;
  return collectables ? collectables->GetTotalCollected(type, -1) : 0;
}

template <typename T>
const T* Item(const std::vector<T>& list, int id) {
  return id >= 0 && static_cast<size_t>(id) < list.size() ? &list[static_cast<size_t>(id)] : nullptr;
}

void SetTab(const Ref<UiSprite>& tab, bool selected) {
  if (!tab) return;
  tab->SetSpriteName(selected ? "Btn_Good_s" : "WhiteSquare");
  tab->SetColor(selected ? Color(1, 1, 1, 0.85f) : Color(0, 0, 0, 0.65f));
}

void Destroy(Ref<GameObject>& object) {
  if (object) object->scene().Destroy(object.get());
  object = nullptr;
}

}  // namespace

void VehicleManager::SetCustomisationCategory(Category category) {
  if (category == Category::StatUpgrades) {
    ShowPopup("BIKE STAT UPGRADES COMING SOON!", "THIS WILL BE ADDED IN A FUTURE UPDATE!");
    return;
  }
  if (category == Category::Decals) {
    ShowPopup("BIKE SKINS COMING SOON!", "LET US KNOW IN A REVIEW IF YOU HAVE ANY IDEAS FOR SKINS!");
    return;
  }
  wantedCategorySwitch = category;
  if (isUnownedUpgradeSelected) {
    const CategoryWords* words = WordsOf(activeCustomisationCategory);
    if (!isLockedUpgradeSelected && words) {
      if (MessagePopupManager* popups = MessagePopupManager::instance) {
        popups->ShowMessage(words->previewTitle, words->previewBody, nullptr,
                            [this] { UndoSelectedUpgradeAndSelectCategory(); }, words->keepLabel, words->undoLabel);
      }
      return;
    }
    UndoSelectedUpgrade();
  }
  for (Ref<CustomiseItemHandler>& item : activeUpgradeItems)
    if (item) gameObject().scene().Destroy(&item->gameObject());
  activeUpgradeItems.clear();

  BikeCustomiseUI& ui = bikeCustomiseUI;
  SetTab(ui.paintCategoryBGSprite, category == Category::Paint);
  SetTab(ui.wheelCategoryBGSprite, category == Category::Wheels);
  SetTab(ui.underglowCategoryBGSprite, category == Category::Underglow);
  SetTab(ui.decalCategoryBGSprite, false);
  SetTab(ui.upgradeCategoryBGSprite, false);
  SetShown(ui.customisationOptionContainer, category != Category::None);
  if (WordsOf(category)) BuildItemList(category);
  if (ui.categoryTitleLabel) ui.categoryTitleLabel->SetText(WordsOf(category) ? WordsOf(category)->noun : "");
  activeCustomisationCategory = category;
  SetShown(ui.activeCustomisationItemPanelObj, category != Category::None);
}

void VehicleManager::BuildItemList(Category category) {
  BikeCustomiseUI& ui = bikeCustomiseUI;
  GameObject* container = ui.customisationOptionContainer.get();
  GameObject* original = ui.templateCustomisationOption.get();
  if (!container || !original) return;
  const size_t count = category == Category::Paint    ? paintUpgrades.size()
                       : category == Category::Wheels ? wheelUpgrades.size()
                                                      : underglowUpgradeData.size();
  const int equipped = GetEquippedItemId(category);
  Transform* above = nullptr;
  for (int id = 0; id < static_cast<int>(count); ++id) {
    GameObject& copy = gameObject().scene().Instantiate(*original, &container->transform());
    copy.SetActive(true);
    auto* item = copy.GetComponent<CustomiseItemHandler>();
    if (!item) continue;
    item->itemId = id;
    if (UiWidget* widget = item->container.get()) {
      // Full width, stacked from the container's top with 10 units between items.
      Transform& box = container->transform();
      const float height = widget->height();
      widget->leftAnchor.Set(&box, 0, 0);
      widget->rightAnchor.Set(&box, 1, 0);
      widget->topAnchor.Set(above ? above : &box, above ? 0.0f : 1.0f, above ? -10.0f : 0.0f);
      widget->bottomAnchor.Set(above ? above : &box, above ? 0.0f : 1.0f, (above ? -10.0f : 0.0f) - height);
      widget->ResetAndUpdateAnchors();
      above = &copy.transform();
    }
    if (UiSprite* icon = item->iconSprite.get()) {
      if (category == Category::Paint) {
        icon->SetColor(paintUpgrades[size_t(id)].paintColor);
      } else if (category == Category::Wheels) {
        icon->SetSpriteName(wheelUpgrades[size_t(id)].previewSpriteName);
        icon->SetColor(wheelUpgrades[size_t(id)].previewColor);
      } else {
        icon->SetSpriteName(underglowUpgradeData[size_t(id)].previewSpriteName);
        icon->SetColor(underglowUpgradeData[size_t(id)].previewColor);
      }
    }
    if (item->bgSprite) item->bgSprite->SetSpriteName(id == equipped ? "Btn_Good_s" : "Btn_Good_n");
    const bool unlocked = IsUpgradeUnlocked(category, id);
    SetShown(item->statusOverlay, !unlocked);
    if (item->priceLabel) item->priceLabel->SetText(id == equipped ? "FITTED" : PriceText(GetUpgradePrice(category, id)));
    activeUpgradeItems.push_back(item);
  }
}

void VehicleManager::OnCustomisationItemClicked(int itemId) {
  isUnownedUpgradeSelected = false;
  isLockedUpgradeSelected = false;
  activeCustomisationItemId = itemId;
  const Category category = activeCustomisationCategory;
  const int price = GetUpgradePrice(category, itemId);
  // Every category previews on the bike, paint included, so the player sees what they buy.
  if (category == Category::Paint) SetVehiclePaint(itemId);
  if (category == Category::Wheels) SetVehicleWheels(itemId);
  if (category == Category::Underglow) SetVehicleUnderglow(itemId);
  BikeCustomiseUI& ui = bikeCustomiseUI;
  if (itemId != GetEquippedItemId(category)) {
    isUnownedUpgradeSelected = true;
    if (IsUpgradeUnlocked(category, itemId)) {
      if (const CategoryWords* words = WordsOf(category)) {
        if (ui.chooseTitleLabel) ui.chooseTitleLabel->SetText(words->chooseTitle);
        if (ui.chooseIconSprite) ui.chooseIconSprite->SetSpriteName(words->chooseIcon);
      }
      if (ui.choosePriceLabel) ui.choosePriceLabel->SetText(PriceText(price));
    } else {
      ShowLockedReason();
    }
  }
  SetShown(ui.lockReasonContainer, isLockedUpgradeSelected);
  SetShown(ui.shareButton, !isUnownedUpgradeSelected && !isLockedUpgradeSelected);
  const bool choosing = isUnownedUpgradeSelected && !isLockedUpgradeSelected;
  SetShown(ui.chooseButton, choosing);
  SetShown(ui.undoButton, choosing);
}

void VehicleManager::ShowLockedReason() {
  int jumps = 0, needJumps = 0, stars = 0, needStars = 0, trophies = 0, needTrophies = 0;
  GetUpgradeLockValues(activeCustomisationCategory, activeCustomisationItemId, jumps, needJumps, stars, needStars,
                       trophies, needTrophies);
  isLockedUpgradeSelected = true;
  BikeCustomiseUI& ui = bikeCustomiseUI;
  SetShown(ui.lockReaonBarsContainer, true);
  struct Need {
    UiWidget* bar;
    UiLabel* label;
    int have, need;
    const char* what;  // what the player collects, plural
  };
  // The title says what is still missing; a need the item does not have gets no bar (a full
  // "0/0" bar read as a met goal).
  std::string missing;
  for (const Need& n : {Need{ui.lockReasonStuntJumpsBar.get(), ui.lockReasonStuntJumpsValueLabel.get(), jumps, needJumps, "STUNT JUMPS"},
                        Need{ui.lockReasonStarsBar.get(), ui.lockReasonStarsValueLabel.get(), stars, needStars, "BADGES"},
                        Need{ui.lockReasonTrophiesBar.get(), ui.lockReasonTrohpiesValueLabel.get(), trophies,
                             needTrophies, "DONUTS"}}) {
    SetBarFraction(n.bar, n.need <= 0 ? 1.0f : Mathf::Clamp01(static_cast<float>(n.have) / static_cast<float>(n.need)));
    if (n.label) n.label->SetText(std::to_string(n.have) + "/" + std::to_string(n.need));
    if (Transform* row = n.label ? n.label->transform().parent() : nullptr) row->gameObject().SetActive(n.need > 0);
    if (n.need > n.have)
      missing += (missing.empty() ? "" : ", ") + std::to_string(n.need - n.have) + " MORE " + n.what;
  }
  if (ui.lockReasonTitleLabel)
    ui.lockReasonTitleLabel->SetText("COMPLETE OBJECTIVES TO UNLOCK!" +
                                     (missing.empty() ? std::string() : "\n[sup]COLLECT " + missing + "[/sup]"));
}

void VehicleManager::PurchaseSelectedUpgrade() {
  // Only an unlocked item being previewed can be bought.
  const CategoryWords* words = WordsOf(activeCustomisationCategory);
  if (!words || !isUnownedUpgradeSelected || isLockedUpgradeSelected) return;
  const int price = GetUpgradePrice(activeCustomisationCategory, activeCustomisationItemId);
  if (price <= 0) {
    ConfirmPurchaseSelectedUpgrade();
    return;
  }
  if (MessagePopupManager* popups = MessagePopupManager::instance)
    popups->ShowMessage(words->buyTitle, words->buyBody + ThousandsText(price) + "?",
                        [this] { ConfirmPurchaseSelectedUpgrade(); }, nullptr, "PURCHASE", "CANCEL");
}

void VehicleManager::ConfirmPurchaseSelectedUpgrade() {
  const Category category = activeCustomisationCategory;
  const int price = GetUpgradePrice(category, activeCustomisationItemId);
  const int cash = garage::PlayerCash();
  if (price > cash) {
    const CategoryWords* words = WordsOf(category);
    garage::ShowShortfall("NEED AN EXTRA " + ThousandsText(price - cash) + " CASH FOR " +
                          (words ? words->noun : "THIS") + "!");
    garage::SaveRecord();
    return;
  }
  if (CashManager* wallet = CashManager::Instance) wallet->AddCash(-price, false);
  SetEquippedItemId(category, activeCustomisationItemId);
  ShowIdleButtons();
  isUnownedUpgradeSelected = false;
  isLockedUpgradeSelected = false;
  SetCustomisationCategory(category);
  garage::SaveRecord();
}

void VehicleManager::UndoSelectedUpgrade() {
  ApplyEquippedCustomisations();
  ShowIdleButtons();
}

void VehicleManager::UndoSelectedUpgradeAndSelectCategory() {
  UndoSelectedUpgrade();
  SetCustomisationCategory(wantedCategorySwitch);
}

void VehicleManager::ShowIdleButtons() {
  BikeCustomiseUI& ui = bikeCustomiseUI;
  SetShown(ui.shareButton, true);
  SetShown(ui.chooseButton, false);
  SetShown(ui.undoButton, false);
  SetShown(ui.lockReasonContainer, false);
}

void VehicleManager::ApplyEquippedCustomisations() {
  const AnalyticsStore* record = Record();
  SetVehiclePaint(record ? Entry(record->equippedPaintId, activeBikeId, -1) : -1);
  SetVehicleWheels(record ? Entry(record->equippedWheelId, activeBikeId, -1) : -1);
  SetVehicleUnderglow(record ? Entry(record->equippedUnderglowId, activeBikeId, -1) : -1);
  isUnownedUpgradeSelected = false;
  isLockedUpgradeSelected = false;
}

void VehicleManager::SetVehicleWheels(int id) {
  Destroy(activeFrontWheel);
  Destroy(activeRearWheel);
  BikeConfig* bike = activeBikeConfig.get();
  if (!bike) return;
  const WheelUpgradeData* wheels = Item(wheelUpgrades, id < 0 ? bike->defaultWheelId : id);
  if (!wheels) return;
  Scene& scene = gameObject().scene();
  auto fit = [&](const Ref<GameObject>& original, Transform* spot) -> GameObject* {
    if (!original || !spot) return nullptr;
    // The model's own wheel gives way to the fitted one.
    if (Transform* stock = spot->Find("Shape")) stock->gameObject().SetActive(false);
    GameObject& copy = scene.Instantiate(*original, spot);
    copy.transform().SetLocalPosition(Vector3::zero);
    copy.transform().SetLocalRotation(Quaternion::identity);
    copy.transform().SetLocalScale(Vector3::one * bike->wheelRadius);
    copy.SetLayerRecursively(spot->gameObject().layer());
    copy.SetActive(true);
    return &copy;
  };
  activeFrontWheel = fit(wheels->frontWheelTemplateObj, bike->frontWheelSpawnTransform.get());
  activeRearWheel = fit(wheels->rearWheelTemplateObj, bike->rearWheelSpawnTransform.get());
}

void VehicleManager::SetVehicleUnderglow(int id) {
  Destroy(activeUnderglow);
  BikeConfig* bike = activeBikeConfig.get();
  const UnderglowUpgradeData* glow = id >= 1 ? Item(underglowUpgradeData, id) : nullptr;
  if (!bike || !bike->bikeContainer || !glow || !glow->underglowTemplateObj) return;
  GameObject& copy = gameObject().scene().Instantiate(*glow->underglowTemplateObj, &bike->bikeContainer->transform());
  copy.transform().SetLocalPosition(Vector3::zero);
  copy.transform().SetLocalRotation(Quaternion::identity);
  copy.SetActive(true);
  activeUnderglow = copy;
}

void VehicleManager::SetVehiclePaint(int id) {
  BikeConfig* bike = activeBikeConfig.get();
  if (!bike) return;
  const PaintUpgradeData* paint = Item(paintUpgrades, id < 0 ? bike->defaultPaintId : id);
  if (!paint) return;
  for (BikeRecolorData& part : bike->bikeRecolorData) {
    if (!part.renderer) continue;
    std::vector<Material>& materials = part.renderer->materials();
    for (int slot : part.materialSlots)
      if (slot >= 0 && static_cast<size_t>(slot) < materials.size()) materials[size_t(slot)].color = paint->paintColor;
  }
}

int VehicleManager::GetEquippedItemId(Category category) const {
  const AnalyticsStore* record = Record();
  const BikeConfig* bike = BikeAt(activeBikeId);
  if (!record) return -1;
  const int paint = Entry(record->equippedPaintId, activeBikeId, -1);
  const int wheels = Entry(record->equippedWheelId, activeBikeId, -1);
  switch (category) {
    case Category::Paint: return paint < 0 && bike ? bike->defaultPaintId : paint;
    case Category::Wheels: return wheels < 0 && bike ? bike->defaultWheelId : wheels;
    case Category::Underglow: return std::max(0, Entry(record->equippedUnderglowId, activeBikeId, -1));
    case Category::Decals: return std::max(0, Entry(record->equippedDecalId, activeBikeId, -1));
    default: return -1;
  }
}

void VehicleManager::SetEquippedItemId(Category category, int id) {
  AnalyticsStore* record = Record();
  if (!record) return;
  if (category == Category::Paint) garage::SetEntry(record->equippedPaintId, activeBikeId, id);
  if (category == Category::Wheels) garage::SetEntry(record->equippedWheelId, activeBikeId, id);
  if (category == Category::Underglow) garage::SetEntry(record->equippedUnderglowId, activeBikeId, id);
}

int VehicleManager::GetUpgradePrice(Category category, int id) const {
  const BikeConfig* bike = BikeAt(activeBikeId);
  switch (category) {
    case Category::Paint: {
      const PaintUpgradeData* paint = Item(paintUpgrades, id);
      return !paint || (bike && id == bike->defaultPaintId) ? 0 : paint->price;
    }
    case Category::Wheels: {
      const WheelUpgradeData* wheels = Item(wheelUpgrades, id);
      return !wheels || (bike && id == bike->defaultWheelId) ? 0 : wheels->price;
    }
    case Category::Underglow: {
      const UnderglowUpgradeData* glow = Item(underglowUpgradeData, id);
      return glow ? glow->price : 0;
    }
    case Category::Decals: {
      const DecalUpgradeData* decal = Item(decalUpgradeData, id);
      return decal ? decal->price : 0;
    }
    case Category::StatUpgrades: {
      const StatUpgradeData* upgrade = Item(statUpgradeData, id);
      return upgrade ? upgrade->price : 0;
    }
    default: return 0;
  }
}

void VehicleManager::GetUpgradeLockValues(Category category, int id, int& jumps, int& needJumps, int& stars,
                                          int& needStars, int& trophies, int& needTrophies) const {
  jumps = Collected(CollectableType::StuntJump);
  stars = Collected(CollectableType::Badge);
  trophies = Collected(CollectableType::Donut);
  needJumps = needStars = needTrophies = 0;
  auto take = [&](const auto* item) {
    if (!item) return;
    needJumps = item->requiredJumps;
    needStars = item->requiredStars;
    needTrophies = item->requiredTrophies;
  };
  if (category == Category::Paint) take(Item(paintUpgrades, id));
  if (category == Category::Wheels) take(Item(wheelUpgrades, id));
  if (category == Category::Underglow) take(Item(underglowUpgradeData, id));
  if (category == Category::Decals) take(Item(decalUpgradeData, id));
  if (category == Category::StatUpgrades) take(Item(statUpgradeData, id));
}

bool VehicleManager::IsUpgradeUnlocked(Category category, int id) const {
  const BikeConfig* bike = BikeAt(activeBikeId);
  if (bike && category == Category::Paint && id == bike->defaultPaintId) return true;
  if (bike && category == Category::Wheels && id == bike->defaultWheelId) return true;
  int jumps = 0, needJumps = 0, stars = 0, needStars = 0, trophies = 0, needTrophies = 0;
  GetUpgradeLockValues(category, id, jumps, needJumps, stars, needStars, trophies, needTrophies);
  return jumps >= needJumps && stars >= needStars && trophies >= needTrophies;
}

bool VehicleManager::IsPaintUpgradeUnlocked(int id) const { return IsUpgradeUnlocked(Category::Paint, id); }
bool VehicleManager::IsWheelUpgradeUnlocked(int id) const { return IsUpgradeUnlocked(Category::Wheels, id); }
bool VehicleManager::IsUnderglowUpgradeUnlocked(int id) const { return IsUpgradeUnlocked(Category::Underglow, id); }

}  // namespace vandrell
