#pragma once
// Menus without a pointer: a highlight the d-pad, the left stick or the keyboard's arrows and
// WASD move over a screen's buttons, and confirm (a face button, Start or Return) presses.

#include <vector>

#include "platform/engine.h"
#include "ui/screen_manager.h"

namespace vandrell {

class ButtonHandler;
class IAS_Handler;

// One selectable entry: a sprite button with its action, or a house-advert slot. An entry with
// neither action is pressed like a tap on its object (controls with actions of their own).
struct ScreenButtons {
  UiSprite* ButtonSprite = nullptr;
  ButtonHandler* ButtonEvent = nullptr;
  UiTexture* IASTexture = nullptr;
  IAS_Handler* IASHandler = nullptr;
  Color DefaultColor = Color::white;
  GameObject* object = nullptr;  // the entry's object; a hidden one cannot be highlighted
  // A setting's row: left and right (and confirm) press its own step buttons, named after the
  // row with "Prev" and "Next".
  GameObject* less = nullptr;
  GameObject* more = nullptr;
};

class ScreenOptionHighlightHandler : public Component {
 public:
  static constexpr Color kSpriteHighlight{0.53f, 0.25f, 0.0f, 0.59f};
  static constexpr Color kAdvertHighlight{0.89f, 0.6f, 0.24f, 1.0f};
  static constexpr Color kFrameColour{1.0f, 0.78f, 0.24f, 1.0f};
  static constexpr float kFrameWidth = 6;  // UI units round the entry

  std::vector<ScreenButtons> Buttons;  // in navigation order
  // A list whose items come and go (the workshop's items): its active children join Buttons
  // at ListInsertAt, in their order, whenever they change.
  Ref<GameObject> ListContainer;
  int ListInsertAt = 0;
  // Entries of another layout (the menu top bar), found by name when first needed and joined
  // after the screen's own; hidden ones are stepped over like any other.
  std::vector<std::string> SharedEntryNames;
  int SelectedID = -1;
  bool IsSetup = false;
  int StartingSelection = 0;
  bool IsPopupMessage = false;
  ScreenManager::ScreenType ScreenType = ScreenManager::ScreenType::Unknown;

  // The keyboard counts as a controller for menus from its first menu key until the pointer
  // is used again; the first key only shows the highlight. Shared by every screen.
  static inline bool KeyboardNavigation = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Re-tints every entry for SelectedID and puts the highlight's frame round the entry.
  void ChangeSelection();
  void OnDisable() override;
  void OnDestroy() override;

  // An entry for an object of the layout: its sprite and button action, or its advert texture
  // and advert handler (found on the object or on the texture's object).
  static ScreenButtons EntryFor(GameObject& object);
  // Lets layouts carry "ScreenOptionHighlightHandler" components; idempotent.
  static void RegisterLayoutComponent();

 private:
  bool InFront() const;
  // Rebuilds Buttons when the list's items or the shared entries changed.
  void RefreshEntries();
  void PlaceFrame();
  bool NavigationAvailable();
  bool Usable(int index) const;
  static void PressLikeATap(GameObject& object);
  // The next usable entry from index in steps of +1 or -1, wrapping; -1 when there is none.
  int NextUsable(int index, int step) const;

  std::vector<ScreenButtons> ownEntries_;  // the layout's, before the list and shared ones
  bool ownEntriesTaken_ = false;
  // The list's items and shared entries now in Buttons, and every entry's object, as handles:
  // a destroyed item reads as none, so its entry is never taken for a new one.
  std::vector<Ref<GameObject>> listed_;
  std::vector<Ref<GameObject>> entryObjects_;
  Ref<GameObject> startObject_;
  bool sharedResolved_ = false;
  std::vector<ScreenButtons> shared_;
  Ref<GameObject> frame_;                 // the bright border round the highlighted entry
};

}  // namespace vandrell
