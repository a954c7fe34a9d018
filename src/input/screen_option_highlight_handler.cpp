#include "input/screen_option_highlight_handler.h"

#include "ads/ias_handler.h"
#include "input/input_manager.h"
#include "session/game_manager.h"
#include "ui/button_handler.h"
#include "ui/message_popup_manager.h"
#include "ui/screen_record.h"

#include <algorithm>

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
    // The screen's owner may still show or hide buttons this frame (the garage's continue or
    // unlock): the first update lays the highlight out again on the starting button.
    IsSetup = false;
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
  PlaceFrame();
}

// The tint alone darkens a button as if it were switched off: a bright border round it says
// "this one" at a glance.
void ScreenOptionHighlightHandler::PlaceFrame() {
  const ScreenButtons* entry = SelectedID >= 0 && SelectedID < int(Buttons.size()) ? &Buttons[size_t(SelectedID)] : nullptr;
  UiWidget* target = entry ? (entry->ButtonSprite ? static_cast<UiWidget*>(entry->ButtonSprite)
                                                  : static_cast<UiWidget*>(entry->IASTexture))
                           : nullptr;
  if (!target) {
    if (frame_) frame_->SetActive(false);
    return;
  }
  if (!frame_) {
    GameObject& frame = gameObject().scene().CreateObject("HighlightFrame", &target->transform());
    frame.SetLayer(target->gameObject().layer());
    UiSprite& sprite = frame.AddComponent<UiSprite>();
    sprite.SetSpriteName("Btn_Good_n");
    sprite.type = SpriteType::Sliced;
    sprite.SetColor(kFrameColour);
    frame_ = &frame;
  }
  frame_->transform().SetParent(&target->transform(), false);
  frame_->transform().SetLocalPosition(Vector3::zero);
  UiSprite* sprite = frame_->GetComponent<UiSprite>();
  sprite->SetDimensions(target->width() + 2 * kFrameWidth, target->height() + 2 * kFrameWidth);
  sprite->SetPivot(target->pivot());
  sprite->SetDepth(target->depth() - 1);
  frame_->SetActive(true);
}

void ScreenOptionHighlightHandler::OnDisable() {
  if (frame_) frame_->SetActive(false);
}

void ScreenOptionHighlightHandler::OnDestroy() {
  if (frame_) gameObject().scene().Destroy(frame_.get());
}

void ScreenOptionHighlightHandler::RefreshEntries() {
  if (!ListContainer && SharedEntryNames.empty()) return;
  if (!ownEntriesTaken_) {
    ownEntries_ = Buttons;
    ownEntriesTaken_ = true;
    if (StartingSelection >= 0 && StartingSelection < int(Buttons.size())) startObject_ = Buttons[size_t(StartingSelection)].object;
  }
  if (!sharedResolved_) {
    sharedResolved_ = true;
    for (const std::string& name : SharedEntryNames) {
      if (GameObject* object = FindUiObject(gameObject().scene(), name)) shared_.push_back(EntryFor(*object));
      else Log::Error("Highlight entry " + name + " is not in any layout");
    }
  }
  std::vector<GameObject*> now;
  if (GameObject* list = ListContainer.get()) {
    for (Transform* child : list->transform().children()) {
      GameObject& item = child->gameObject();
      if (item.activeSelf() && !item.destroyPending() && item.GetComponent<UiSprite>()) now.push_back(&item);
    }
  }
  for (const ScreenButtons& entry : shared_) now.push_back(entry.object);
  const bool same = now.size() == listed_.size() &&
                    std::equal(now.begin(), now.end(), listed_.begin(), [](GameObject* a, const Ref<GameObject>& b) { return a == b.get(); });
  if (same && ownEntriesTaken_ && entryObjects_.size() == Buttons.size()) return;
  listed_.assign(now.begin(), now.end());
  GameObject* selected = nullptr;
  if (SelectedID >= 0 && size_t(SelectedID) < entryObjects_.size()) selected = entryObjects_[size_t(SelectedID)].get();
  // An entry kept from before keeps the colour it had before it was tinted.
  auto remembered = [&](GameObject* object) {
    for (size_t i = 0; i < entryObjects_.size() && i < Buttons.size(); ++i)
      if (entryObjects_[i].get() == object) return Buttons[i];
    return EntryFor(*object);
  };
  std::vector<ScreenButtons> fresh;
  const size_t at = size_t(std::clamp(ListInsertAt, 0, int(ownEntries_.size())));
  fresh.insert(fresh.end(), ownEntries_.begin(), ownEntries_.begin() + long(at));
  for (GameObject* object : now)
    if (std::none_of(shared_.begin(), shared_.end(), [&](const ScreenButtons& s) { return s.object == object; }))
      fresh.push_back(remembered(object));
  fresh.insert(fresh.end(), ownEntries_.begin() + long(at), ownEntries_.end());
  for (const ScreenButtons& entry : shared_) fresh.push_back(remembered(entry.object));
  Buttons = std::move(fresh);
  entryObjects_.clear();
  for (size_t i = 0; i < Buttons.size(); ++i) {
    entryObjects_.emplace_back(Buttons[i].object);
    if (Buttons[i].object == startObject_.get()) StartingSelection = int(i);  // the same button first
  }
  if (SelectedID < 0) return;
  SelectedID = 0;
  for (size_t i = 0; i < Buttons.size(); ++i)
    if (Buttons[i].object == selected) SelectedID = int(i);
  ChangeSelection();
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
  RefreshEntries();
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
  ScreenButtons& highlighted = Buttons[size_t(SelectedID)];
  const float sideways = nav != 0 && highlighted.less && highlighted.more ? input->GetMenuSideways() : 0.0f;
  if (sideways != 0) {
    PressLikeATap(sideways < 0 ? *highlighted.less : *highlighted.more);
  } else if (nav > 0) {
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
    } else if (entry.more) {
      PressLikeATap(*entry.more);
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
  if (Transform* less = object.transform().Find(object.name() + "Prev")) entry.less = &less->gameObject();
  if (Transform* more = object.transform().Find(object.name() + "Next")) entry.more = &more->gameObject();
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
          if (!entry.ButtonEvent && !entry.IASHandler && !object->GetComponent<UiHitBox>() && !entry.more)
            f.Fail("a highlighted entry needs an action, a hit box or step buttons");
          h.Buttons.push_back(entry);
        }
        h.StartingSelection = f.Int("start", h.StartingSelection);
        if (GameObject* list = f.Object("list")) {
          h.ListContainer = list;
          h.ListInsertAt = f.Int("listAt", int(h.Buttons.size()));
          if (h.ListInsertAt < 0 || h.ListInsertAt > int(h.Buttons.size())) f.Fail("the list goes outside the buttons");
        }
        for (const std::string& name : f.Strings("shared")) h.SharedEntryNames.push_back(name);
        if (h.StartingSelection < 0 || h.StartingSelection >= int(h.Buttons.size()))
          f.Fail("the starting entry is not one of the buttons");
      });
}

}  // namespace vandrell
