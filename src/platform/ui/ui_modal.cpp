#include "platform/ui/ui_modal.h"

#include "platform/scene/transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_system.h"

namespace eng {

bool UiModal::PressBack() {
  for (const Ref<GameObject>& button : backButtons) {
    GameObject* object = button.get();
    if (!object || !object->activeInHierarchy()) continue;
    SendToComponents(object, [](Component& c) { c.OnClick(); });
    return true;
  }
  return false;
}

UiModal* UiModal::Front() {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->FrontModal() : nullptr;
}

bool UiModal::Holds(const GameObject& object) const {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &gameObject()) return true;
  return false;
}

void UiModal::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) ui->AddModal(*this);
}

void UiModal::OnDisable() {
  if (UiSystem* ui = UiSystem::Current()) ui->RemoveModal(*this);
}

}  // namespace eng
