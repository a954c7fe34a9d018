#pragma once

#include <string>

#include "platform/ui/ui_widget.h"

namespace eng {

enum class SpriteType {
  Simple,  // the picture stretched over the rectangle
  Sliced,  // nine-slice: corners keep their size, edges and centre stretch
};

// A picture from the UI atlas, by name, tinted by the widget colour.
class UiSprite : public UiWidget {
 public:
  UiSprite() = default;
  UiSprite(const UiSprite&) = default;

  const std::string& spriteName() const { return spriteName_; }
  // An unknown name draws nothing and logs a warning once per name change.
  void SetSpriteName(std::string name);
  SpriteType type = SpriteType::Simple;

  void Fill(UiMesh& mesh, UiResources& resources, float pixelsPerUnit) override;

 private:
  std::string spriteName_;
  bool warned_ = false;
};

}  // namespace eng
