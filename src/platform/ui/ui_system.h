#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_runtime.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/rect.h"
#include "platform/render/draw2d.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_resources.h"

namespace eng {

class UiCustomDraw;
class UiModal;
class UiPanel;
class UiRoot;
class UiWidget;
class UiLayouts;

// The UI kit's backend in the frame: reads the pointers before physics, applies anchors and
// submits every UI tree to Draw2D in Render (the renderer draws that queue over the scene).
class UiSystem final : public EngineSystem {
 public:
  // Fonts are read from <dataFolder>/fonts.
  explicit UiSystem(const std::filesystem::path& dataFolder);
  ~UiSystem() override;

  // The current engine's UI system, or null.
  static UiSystem* Current();

  UiResources& resources() { return *resources_; }
  UiLayouts& layouts() { return *layouts_; }

  // Pointers come from the input layer unless replaced (tests script them).
  void SetPointerSource(std::unique_ptr<PointerSource> source) { pointers_ = std::move(source); }
  PointerSource* pointerSource() const { return pointers_.get(); }
  // Polled once per frame; true reloads every loaded layout file. F5 by default.
  std::function<bool()> reloadKeyPressed;
  // Called after a reload, so code that writes into the layouts' widgets can write again.
  std::function<void()> afterReload;

  // The screen in pixels: a fixed size when set (tests), else Draw2D's.
  Vector2 screenSize() const;
  void SetScreenSizeOverride(std::optional<Vector2> pixels) { screenOverride_ = pixels; }

  const std::vector<UiTouch>& touches() const { return router_.touches(); }
  void CancelTouches() { router_.CancelAll(); }
  // The object whose hit box is top-most under the pixel (origin top-left), or null. While a
  // dialog is open, a pixel outside it and outside what is drawn above it gives the dialog.
  GameObject* HitTest(Vector2 pixel);
  // The top-most open dialog (the one drawn over the others), or null.
  UiModal* FrontModal();
  // Kept by UiModal itself, like the roots.
  void AddModal(UiModal& modal);
  void RemoveModal(UiModal& modal);
  int lastDrawnWidgetCount() const { return drawnWidgets_; }

  // Roots in the order they were enabled: later roots draw over earlier ones. Kept by UiRoot
  // itself, so a frame never searches the scene for them.
  void AddRoot(UiRoot& root);
  void RemoveRoot(UiRoot& root);

  void ReadInput() override;
  void Render() override;

 private:
  struct Item;
  struct Batch {
    UiTextureId texture = 0;
    std::optional<Rect> clip;  // pixels, origin top-left
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
    UiCustomDraw* custom = nullptr;  // drawn by its own code at this place instead
    Rect customPixels;
  };
  void CollectItems(bool forDrawing, std::vector<Item>& items);
  // The drawing walk's outcome is kept while nothing in the trees changes shape or liveness
  // (Transform::hierarchyChanges, the language, the roots and dialogs): a steady frame then
  // only updates anchors, matrices and clips of what the last walk found.
  bool WalkKept() const;
  void ReplayWalk(std::vector<Item>& items);
  void BuildBatches(const std::vector<Item>& items);
  Batch& NextBatch();  // the next of this frame's batches, emptied by the caller
  void Submit();
  TextureId DeviceTexture(UiTextureId id);
  void ReleaseStaleTextures();

  std::unique_ptr<UiResources> resources_;
  std::unique_ptr<UiLayouts> layouts_;
  std::unique_ptr<PointerSource> pointers_;
  UiEventRouter router_;
  std::optional<Vector2> screenOverride_;
  struct Uploaded {
    TextureId id = 0;
    uint64_t version = 0;
  };
  std::map<UiTextureId, Uploaded> uploaded_;
  std::vector<Ref<UiRoot>> roots_;
  std::vector<Ref<UiModal>> modals_;
  int drawnWidgets_ = 0;
  // Frame lists kept from frame to frame, so a steady frame allocates nothing.
  std::vector<Item> items_;
  std::vector<Ref<UiRoot>> rootsBuffer_;
  std::vector<UiWidget*> widgetsBuffer_;
  std::vector<Batch> batches_;  // the first batchCount_ hold this frame's
  // What the last drawing walk found, per root: its widgets (for anchors), its enabled panels
  // (each with the panel above it) and its drawn widgets with the panel they sit under.
  struct WalkedRoot {
    UiRoot* root = nullptr;
    int index = 0;  // in the roots' order
    size_t widgetsBegin = 0, widgetsEnd = 0, panelsBegin = 0, panelsEnd = 0, itemsBegin = 0, itemsEnd = 0;
  };
  struct WalkedPanel {
    UiPanel* panel = nullptr;
    int above = -1;  // index in walkedPanels_, -1 for none
    int order = 0;
  };
  struct WalkedItem;
  static bool ItemBefore(const Item& a, const Item& b);
  std::vector<WalkedRoot> walkedRoots_;
  std::vector<UiWidget*> walkedWidgets_;
  std::vector<WalkedPanel> walkedPanels_;
  std::vector<std::optional<Rect>> panelClips_;
  std::vector<WalkedItem> walkedItems_;
  uint64_t walkedAt_ = ~0ull;  // Transform::hierarchyChanges() of the kept walk
  int walkedLanguage_ = -1;
  uint64_t listsVersion_ = 0, walkedListsVersion_ = ~0ull;  // roots and dialogs added or removed
  size_t batchCount_ = 0;
  UiMesh mesh_;
};

}  // namespace eng
