#include "input/screen_option_highlight_handler.h"

#include "ads/ias_handler.h"
#include "input/input_manager.h"
#include "session/game_manager.h"
#include "ui/button_handler.h"
#include "ui/message_popup_manager.h"
#include "ui/screen_record.h"

namespace vandrell {

void ScreenOptionHighlightHandler::Awake() {
  for (ScreenButtons& entry : Buttons) {
    if (entry.ButtonSprite) {
      entry.DefaultColor = entry.ButtonSprite->color();
    } else if (entry.IASTexture) {
      entry.DefaultColor = entry.IASTexture->color();
    }
  }
}

void ScreenOptionHighlightHandler::OnEnable() {
  IsSetup = false;
  SelectedID = StartingSelection;
  if (NavigationAvailable()) {
    ChangeSelection();
  } else {
    SelectedID = -1;
    ChangeSelection();
    IsSetup = false;
  }
}

// Hidden entries (a popup's unused buttons, a locked map's unlock button) and, on the
// television, advert slots whose picture has not arrived are stepped over.
bool ScreenOptionHighlightHandler::Usable(int index) const {
  const ScreenButtons& entry = Buttons[size_t(index)];
  if (entry.object && !entry.object->activeInHierarchy()) return false;
  const bool tv = GameManager::Instance && GameManager::Instance->IsAndroidTVBuild;
  if (tv && !entry.ButtonSprite && entry.IASTexture && !entry.IASTexture->hasImage()) return false;
  return entry.ButtonSprite || entry.IASTexture;
}

int ScreenOptionHighlightHandler::NextUsable(int index, int step) const {
  const int count = int(Buttons.size());
  for (int tried = 0; tried < count; ++tried) {
    index = ((index % count) + count) % count;
    if (Usable(index)) return index;
    index += step;
  }
  return -1;
}

void ScreenOptionHighlightHandler::ChangeSelection() {
  if (SelectedID >= 0 && !Buttons.empty()) SelectedID = NextUsable(SelectedID, 1);
  for (size_t i = 0; i < Buttons.size(); ++i) {
    ScreenButtons& entry = Buttons[i];
    const bool selected = int(i) == SelectedID;
    if (entry.ButtonSprite) {
      entry.ButtonSprite->SetColor(selected ? kSpriteHighlight : entry.DefaultColor);
    } else if (entry.IASTexture) {
      entry.IASTexture->SetColor(selected ? kAdvertHighlight : entry.DefaultColor);
    }
  }
  IsSetup = SelectedID >= 0;
}

bool ScreenOptionHighlightHandler::InFront() const {
  if (const UiModal* dialog = UiModal::Front()) return dialog->Holds(gameObject());
  const bool popupShowing = MessagePopupManager::Instance && MessagePopupManager::Instance->isOpen();
  if (IsPopupMessage) return popupShowing;
  return !popupShowing && ScreenManager::instance && ScreenManager::instance->activeScreen() == ScreenType;
}

bool ScreenOptionHighlightHandler::NavigationAvailable() {
  InputManager* input = InputManager::Instance;
  if (!input) return false;
  if (input->IsControllerAvailable()) return true;
  if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0) KeyboardNavigation = false;
  return KeyboardNavigation;
}

void ScreenOptionHighlightHandler::Update() {
  if (!InFront()) return;
  InputManager* input = InputManager::Instance;
  if (!input) return;
  if (!NavigationAvailable()) {
    if (IsSetup) {
      SelectedID = -1;
      ChangeSelection();
    }
    IsSetup = false;
    // Without a controller the same reads come from the keyboard's column of the button map;
    // a menu key switches the keyboard to menu navigation and shows where the highlight is.
    const float nav = input->GetMenuNavigation();
    const bool confirm = input->GetMenuConfirm();
    if (nav != 0 || confirm) {
      KeyboardNavigation = true;
      SelectedID = StartingSelection;
      ChangeSelection();
    }
    return;
  }
  if (!IsSetup) {
    SelectedID = StartingSelection;
    ChangeSelection();
  }
  const float nav = input->GetMenuNavigation();
  const bool confirm = input->GetMenuConfirm();
  if (Buttons.empty() || SelectedID < 0) return;
  if (!Usable(SelectedID)) ChangeSelection();  // the entry was hidden while highlighted
  if (nav > 0) {
    SelectedID = NextUsable(SelectedID + 1, 1);
    ChangeSelection();
  } else if (nav < 0) {
    SelectedID = NextUsable(SelectedID - 1, -1);
    ChangeSelection();
  } else if (confirm && SelectedID >= 0) {
    ScreenButtons& entry = Buttons[size_t(SelectedID)];
    if (entry.ButtonEvent) {
      entry.ButtonEvent->OnControllerSelect();
    } else if (entry.IASHandler) {
      entry.IASHandler->OnControllerSelect();
    } else if (entry.object) {
      PressLikeATap(*entry.object);
    }
  }
}

// What a tap delivers: a click to every live component of the object.
void ScreenOptionHighlightHandler::PressLikeATap(GameObject& object) {
  std::vector<Ref<Component>> targets;
  for (const auto& component : object.components()) targets.emplace_back(component.get());
  for (const Ref<Component>& target : targets)
    if (Component* c = target.get(); c && c->enabled() && object.activeInHierarchy()) c->OnClick();
}

ScreenButtons ScreenOptionHighlightHandler::EntryFor(GameObject& object) {
  ScreenButtons entry;
  entry.object = &object;
  entry.ButtonSprite = object.GetComponent<UiSprite>();
  entry.ButtonEvent = object.GetComponent<ButtonHandler>();
  if (!entry.ButtonSprite) entry.IASTexture = object.GetComponent<UiTexture>();
  entry.IASHandler = object.GetComponent<IAS_Handler>();
  if (entry.ButtonSprite) entry.DefaultColor = entry.ButtonSprite->color();
  if (entry.IASTexture) entry.DefaultColor = entry.IASTexture->color();
  return entry;
}

void ScreenOptionHighlightHandler::RegisterLayoutComponent() {
  if (UiComponentRegistry::Has("ScreenOptionHighlightHandler")) return;
  UiComponentRegistry::Register<ScreenOptionHighlightHandler>(
      "ScreenOptionHighlightHandler", [](ScreenOptionHighlightHandler& h, const LayoutFields& f) {
        h.IsPopupMessage = f.Bool("popup", h.IsPopupMessage);
        if (!h.IsPopupMessage) {
          const int type = f.Choice("screen", ScreenRecord::ScreenTypeNames(), static_cast<int>(h.ScreenType));
          if (ScreenRecord::ScreenTypeNames()[size_t(type)].empty()) f.Fail("not a screen type");
          h.ScreenType = static_cast<ScreenManager::ScreenType>(type);
        }
        for (GameObject* object : f.Objects("buttons")) {
          ScreenButtons entry = EntryFor(*object);
          if (!entry.ButtonSprite && !entry.IASTexture) f.Fail("a highlighted entry needs a sprite or a texture");
          if (!entry.ButtonEvent && !entry.IASHandler && !object->GetComponent<UiHitBox>())
            f.Fail("a highlighted entry needs an action or a hit box");
          h.Buttons.push_back(entry);
        }
        h.StartingSelection = f.Int("start", h.StartingSelection);
        if (h.StartingSelection < 0 || h.StartingSelection >= int(h.Buttons.size()))
          f.Fail("the starting entry is not one of the buttons");
      });
}

}  // namespace vandrell
