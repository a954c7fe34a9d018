#include "platform/ui/ui_system.h"

#include "platform/text/catalogue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/input_pointers.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_custom_draw.h"
#include "platform/ui/ui_hit_box.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_modal.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_widget.h"

namespace eng {

struct UiSystem::Item {
  UiWidget* widget = nullptr;
  UiRoot* root = nullptr;
  Matrix4x4 toRoot;  // widget space to root space
  int rootIndex = 0;
  int panelDepth = 0;
  int panelOrder = 0;
  int order = 0;  // depth-first position in the tree
  std::optional<Rect> clip;  // pixels, origin top-left, before mirroring
  bool touchable = false;
  UiModal* modal = nullptr;  // the innermost open dialog the widget belongs to
  bool mirrored = false;  // drawn at its mirror place (a right to left language)
};

namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

UiSystem::UiSystem(const std::filesystem::path& dataFolder)
    : reloadKeyPressed([] { return Input::GetKeyDown(KeyCode::F5); }),
      resources_(std::make_unique<UiResources>(dataFolder)),
      layouts_(std::make_unique<UiLayouts>()),
      pointers_(std::make_unique<InputPointerSource>()) {
  // Roots enabled before the system existed could not register themselves.
  if (Engine* engine = Engine::CurrentOrNull()) {
    for (UiRoot* root : engine->scene().FindObjectsOfType<UiRoot>()) AddRoot(*root);
    for (UiModal* modal : engine->scene().FindObjectsOfType<UiModal>()) AddModal(*modal);
  }
}

namespace {
// Current() is asked for every vertex the kit places: remembered per engine.
UiSystem* gCurrent = nullptr;
const Engine* gCurrentEngine = nullptr;
}  // namespace

UiSystem::~UiSystem() {
  for (auto& [ui, uploaded] : uploaded_) Draw2D::DestroyTexture(uploaded.id);
  if (gCurrent == this) gCurrent = nullptr;
}

UiSystem* UiSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  if (!gCurrent || gCurrentEngine != engine) {
    gCurrent = engine->GetSystem<UiSystem>();
    gCurrentEngine = engine;
  }
  return gCurrent;
}

Vector2 UiSystem::screenSize() const {
  if (screenOverride_) return *screenOverride_;
  Vector2 s = Draw2D::screenSize();
  if (s.x <= 0 || s.y <= 0) return {UiRoot::kDesignWidth, UiRoot::kDesignHeight};
  return s;
}

bool UiSystem::WalkKept() const {
  return walkedAt_ == Transform::hierarchyChanges() && walkedLanguage_ == Catalogue::generation() &&
         walkedListsVersion_ == listsVersion_;
}

namespace {

Rect PixelRectOf(const UiRoot& root, const Matrix4x4& worldToRoot, const UiCorners& c) {
  Vector2 a = root.ToPixels(ToVector2(worldToRoot.MultiplyPoint3x4(c[1])));
  Vector2 b = root.ToPixels(ToVector2(worldToRoot.MultiplyPoint3x4(c[3])));
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

struct UiSystem::WalkedItem {
  Item item;       // all but the matrix, the panel's depth and the clip, which move frame to frame
  int panel = -1;  // the nearest enabled panel at or above the widget, in walkedPanels_
};

void UiSystem::ReplayWalk(std::vector<Item>& items) {
  items.clear();
  panelClips_.resize(walkedPanels_.size());
  for (const WalkedRoot& walked : walkedRoots_) {
    UiRoot* root = walked.root;
    for (size_t w = walked.widgetsBegin; w < walked.widgetsEnd; ++w) {
      if (walkedWidgets_[w]->anchorUpdate == AnchorUpdate::OnUpdate) walkedWidgets_[w]->ResetAnchors();
    }
    for (size_t w = walked.widgetsBegin; w < walked.widgetsEnd; ++w) {
      if (walkedWidgets_[w]->anchorUpdate == AnchorUpdate::OnUpdate) walkedWidgets_[w]->UpdateAnchors();
    }
    const Matrix4x4 worldToRoot = root->transform().worldToLocalMatrix();
    for (size_t p = walked.panelsBegin; p < walked.panelsEnd; ++p) {
      const WalkedPanel& panel = walkedPanels_[p];
      std::optional<Rect> clip = panel.above >= 0 ? panelClips_[size_t(panel.above)] : std::nullopt;
      if (panel.panel->clipping) clip = Intersect(clip, PixelRectOf(*root, worldToRoot, *panel.panel->worldCorners()));
      panelClips_[p] = clip;
    }
    for (size_t i = walked.itemsBegin; i < walked.itemsEnd; ++i) {
      const WalkedItem& walkedItem = walkedItems_[i];
      Item& item = items.emplace_back(walkedItem.item);
      item.toRoot = worldToRoot * item.widget->transform().localToWorldMatrix();
      if (walkedItem.panel >= 0) {
        item.panelDepth = walkedPanels_[size_t(walkedItem.panel)].panel->depth();
        item.clip = panelClips_[size_t(walkedItem.panel)];
      }
    }
  }
  std::sort(items.begin(), items.end(), ItemBefore);
}

void UiSystem::CollectItems(bool forDrawing, std::vector<Item>& items) {
  if (forDrawing && WalkKept()) {
    ReplayWalk(items);
    return;
  }
  items.clear();
  if (forDrawing) {
    walkedRoots_.clear();
    walkedWidgets_.clear();
    walkedPanels_.clear();
    walkedItems_.clear();
  }
  std::erase_if(roots_, [](const Ref<UiRoot>& r) { return !r; });
  // Widgets' call-outs may add or drop roots: walk a copy (kept, like the other frame lists).
  std::vector<Ref<UiRoot>> roots;
  roots.swap(rootsBuffer_);
  roots = roots_;
  int panelOrder = 0, order = 0;
  for (size_t r = 0; r < roots.size(); ++r) {
    UiRoot* root = roots[r].get();
    if (!root || !root->isActiveAndEnabled()) continue;
    bool touchable = root->GetComponent<UiCamera>() != nullptr;
    WalkedRoot* walked = nullptr;
    if (forDrawing) {
      walked = &walkedRoots_.emplace_back();
      walked->root = root;
      walked->index = static_cast<int>(r);
      std::vector<UiWidget*> widgets;
      widgets.swap(widgetsBuffer_);
      root->gameObject().GetComponentsInChildren(widgets);
      for (UiWidget* w : widgets) {
        if (w->anchorUpdate == AnchorUpdate::OnUpdate) w->ResetAnchors();
      }
      for (UiWidget* w : widgets) {
        if (w->anchorUpdate == AnchorUpdate::OnUpdate) w->UpdateAnchors();
      }
      walked->widgetsBegin = walkedWidgets_.size();
      walkedWidgets_.insert(walkedWidgets_.end(), widgets.begin(), widgets.end());
      walked->widgetsEnd = walkedWidgets_.size();
      walked->panelsBegin = walkedPanels_.size();
      walked->itemsBegin = walkedItems_.size();
      widgets.swap(widgetsBuffer_);
    }
    Matrix4x4 worldToRoot = root->transform().worldToLocalMatrix();
    struct Context {
      int panelDepth = 0, panelOrder = 0;
      std::optional<Rect> clip;
      UiModal* modal = nullptr;
      bool mirrored = Catalogue::rightToLeft();
      int panel = -1;  // in walkedPanels_
    };
    auto visit = [&](auto& self, Transform& t, Context context) -> void {
      GameObject& object = t.gameObject();
      if (!object.activeInHierarchy()) return;
      if (!modals_.empty()) {
        if (auto* modal = object.GetComponent<UiModal>(); modal && modal->enabled()) context.modal = modal;
      }
      if (object.GetComponent<UiKeepLeftToRight>()) context.mirrored = false;
      if (auto* panel = object.GetComponent<UiPanel>(); panel && panel->enabled()) {
        context.panelDepth = panel->depth();
        context.panelOrder = ++panelOrder;
        if (panel->clipping) context.clip = Intersect(context.clip, PixelRectOf(*root, worldToRoot, *panel->worldCorners()));
        if (walked) {
          walkedPanels_.push_back({panel, context.panel, context.panelOrder});
          context.panel = static_cast<int>(walkedPanels_.size()) - 1;
        }
      }
      if (auto* widget = object.GetComponent<UiWidget>(); widget && widget->enabled()) {
        Item item;
        item.widget = widget;
        item.root = root;
        item.toRoot = worldToRoot * t.localToWorldMatrix();
        item.rootIndex = static_cast<int>(r);
        item.panelDepth = context.panelDepth;
        item.panelOrder = context.panelOrder;
        item.order = ++order;
        item.clip = context.clip;
        item.mirrored = context.mirrored;
        auto* hitBox = object.GetComponent<UiHitBox>();
        item.touchable = touchable && hitBox && hitBox->enabled();
        item.modal = touchable ? context.modal : nullptr;
        if (forDrawing || item.touchable || item.modal) items.push_back(item);
        if (walked) walkedItems_.push_back({item, context.panel});
      }
      for (Transform* child : t.children()) self(self, *child, context);
    };
    visit(visit, root->transform(), Context{});
    if (walked) {
      walked->panelsEnd = walkedPanels_.size();
      walked->itemsEnd = walkedItems_.size();
    }
  }
  std::sort(items.begin(), items.end(), ItemBefore);
  roots.swap(rootsBuffer_);
  if (forDrawing) {
    walkedAt_ = Transform::hierarchyChanges();
    walkedLanguage_ = Catalogue::generation();
    walkedListsVersion_ = listsVersion_;
  }
}

// Every item's order is its own, so the order is total: a plain sort keeps it and, unlike a
// stable sort, needs no buffer of its own every frame.
bool UiSystem::ItemBefore(const Item& a, const Item& b) {
  if (a.rootIndex != b.rootIndex) return a.rootIndex < b.rootIndex;
  if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
  if (a.panelOrder != b.panelOrder) return a.panelOrder < b.panelOrder;
  if (a.widget->depth() != b.widget->depth()) return a.widget->depth() < b.widget->depth();
  return a.order < b.order;
}

void UiSystem::AddRoot(UiRoot& root) {
  if (std::find(roots_.begin(), roots_.end(), &root) == roots_.end()) roots_.emplace_back(&root);
  ++listsVersion_;
}

void UiSystem::RemoveRoot(UiRoot& root) {
  std::erase_if(roots_, [&](const Ref<UiRoot>& r) { return r == &root; });
  ++listsVersion_;
}

namespace {

// The index of the first item of the top-most dialog (items are in drawing order), or -1.
template <typename Items>
int FrontModalFloor(const Items& items, UiModal*& front) {
  front = nullptr;
  for (auto it = items.rbegin(); it != items.rend() && !front; ++it) front = it->modal;
  if (!front) return -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].modal == front) return static_cast<int>(i);
  return -1;
}

}  // namespace

GameObject* UiSystem::HitTest(Vector2 pixel) {
  std::vector<Item> items;
  CollectItems(false, items);
  UiModal* front = nullptr;
  const int floor = FrontModalFloor(items, front);
  const Vector2 reflected{screenSize().x - pixel.x, pixel.y};
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const Item& item = items[size_t(i)];
    if (i < floor) return &front->gameObject();  // under the dialog: the dialog takes it
    if (!item.touchable) continue;
    // A mirrored widget is drawn reflected: the pointer is reflected back onto the layout.
    const Vector2 at = item.mirrored ? reflected : pixel;
    if (item.clip && !item.clip->Contains(at)) continue;
    Vector2 ui = item.root->FromPixels(at);
    Vector3 local = item.toRoot.inverse().MultiplyPoint3x4({ui.x, ui.y, 0});
    Rect r = item.widget->localRect();
    if (local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax())
      return &item.widget->gameObject();
  }
  return front ? &front->gameObject() : nullptr;
}

UiModal* UiSystem::FrontModal() {
  std::erase_if(modals_, [](const Ref<UiModal>& m) { return !m; });
  if (modals_.empty()) return nullptr;
  std::vector<Item> items;
  CollectItems(false, items);
  UiModal* front = nullptr;
  FrontModalFloor(items, front);
  return front;
}

void UiSystem::AddModal(UiModal& modal) {
  if (std::find(modals_.begin(), modals_.end(), &modal) == modals_.end()) modals_.emplace_back(&modal);
  ++listsVersion_;
}

void UiSystem::RemoveModal(UiModal& modal) {
  std::erase_if(modals_, [&](const Ref<UiModal>& m) { return m == &modal; });
  ++listsVersion_;
}

void UiSystem::ReadInput() {
  if (reloadKeyPressed && reloadKeyPressed()) {
    layouts_->ReloadAll();
    if (afterReload) afterReload();
  }
  if (!pointers_) return;
  PointerFrame frame = pointers_->Read();
  UiEventSettings settings;
  for (const Ref<UiRoot>& root : roots_) {
    UiCamera* camera = root ? root->GetComponent<UiCamera>() : nullptr;
    if (camera && camera->isActiveAndEnabled()) {
      settings = camera->settings;
      break;
    }
  }
  router_.Process(frame, [this](Vector2 p) { return HitTest(p); }, Time::realtimeSinceStartup(),
                  settings);
}

void UiSystem::Render() {
  CollectItems(true, items_);
  const int generation = resources_->glyphs().generation();
  BuildBatches(items_);
  // The glyph page grew or was wiped while this frame's text was placed: what came before
  // points at old coordinates, so place everything once more on the page as it is now.
  if (resources_->glyphs().generation() != generation) BuildBatches(items_);
  Submit();
  ReleaseStaleTextures();
}

TextureId UiSystem::DeviceTexture(UiTextureId id) {
  const Image* image = resources_->textures().Get(id);
  if (!image || image->empty()) return 0;
  uint64_t version = resources_->textures().version(id);
  auto it = uploaded_.find(id);
  if (it == uploaded_.end()) {
    TextureId device = Draw2D::CreateTexture(image->width, image->height, image->rgba.data());
    uploaded_[id] = {device, version};
    return device;
  }
  if (it->second.version != version) {
    Draw2D::UpdateTexture(it->second.id, image->width, image->height, image->rgba.data());
    it->second.version = version;
  }
  return it->second.id;
}

void UiSystem::ReleaseStaleTextures() {
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (resources_->textures().Get(it->first)) {
      ++it;
      continue;
    }
    Draw2D::DestroyTexture(it->second.id);
    it = uploaded_.erase(it);
  }
}

// A batch made the first time so many are needed in a frame comes with room for a screenful of
// quads, so a batch that takes more text later (a longer message, a label moving into it) does
// not grow in the middle of a ride.
UiSystem::Batch& UiSystem::NextBatch() {
  constexpr size_t kQuadsRoom = 512;
  if (batchCount_ == batches_.size()) {
    if (batches_.size() == batches_.capacity()) batches_.reserve(std::max<size_t>(64, batches_.size() * 2));
    Batch& made = batches_.emplace_back();
    made.vertices.reserve(kQuadsRoom * 4);
    made.indices.reserve(kQuadsRoom * 6);
  }
  return batches_[batchCount_++];
}

void UiSystem::BuildBatches(const std::vector<Item>& items) {
  // Batches and their vertex lists are kept from frame to frame and refilled.
  batchCount_ = 0;
  UiMesh& mesh = mesh_;
  drawnWidgets_ = 0;
  const float screenWidth = screenSize().x;
  for (const Item& item : items) {
    if (auto* custom = dynamic_cast<UiCustomDraw*>(item.widget)) {
      if (!custom->draw) continue;
      Batch& hook = NextBatch();
      hook.vertices.clear();
      hook.indices.clear();
      hook.clip = item.clip;
      hook.custom = custom;
      Rect r = custom->localRect();
      Vector2 a = item.root->ToPixels(ToVector2(item.toRoot.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})));
      Vector2 b = item.root->ToPixels(ToVector2(item.toRoot.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})));
      hook.customPixels = Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
      ++drawnWidgets_;
      continue;
    }
    mesh.Clear();
    item.widget->Fill(mesh, *resources_, item.root->pixelsPerUnit());
    if (mesh.quads.empty()) continue;
    ++drawnWidgets_;
    // Right to left, every widget moves to its mirror place across the screen but keeps its
    // own drawing (text reads as it should, pictures are not flipped).
    float shift = 0;
    std::optional<Rect> clip = item.clip;
    if (item.mirrored) {
      if (clip) clip->x = screenWidth - clip->x - clip->width;
      const Rect r = item.widget->localRect();
      const float centre = item.root->ToPixels(ToVector2(item.toRoot.MultiplyPoint3x4({r.center().x, r.center().y, 0}))).x;
      shift = screenWidth - 2 * centre;
    }
    for (const UiQuad& q : mesh.quads) {
      if (batchCount_ == 0 || batches_[batchCount_ - 1].custom || q.texture != batches_[batchCount_ - 1].texture ||
          clip != batches_[batchCount_ - 1].clip || batches_[batchCount_ - 1].vertices.size() + 4 > 65535) {
        Batch& fresh = NextBatch();
        fresh.texture = q.texture;
        fresh.clip = clip;
        fresh.custom = nullptr;
        fresh.vertices.clear();
        fresh.indices.clear();
      }
      Batch& batch = batches_[batchCount_ - 1];
      auto pixel = [&](float x, float y) {
        return item.root->ToPixels(ToVector2(item.toRoot.MultiplyPoint3x4({x, y, 0})));
      };
      // Corners: top-left, top-right, bottom-right, bottom-left on screen.
      Vector2 p[4] = {pixel(q.min.x, q.max.y), pixel(q.max.x, q.max.y), pixel(q.max.x, q.min.y),
                      pixel(q.min.x, q.min.y)};
      if (q.snapToPixels) {
        Vector2 size = {std::round(p[2].x - p[0].x), std::round(p[2].y - p[0].y)};
        Vector2 origin = {std::round(p[0].x), std::round(p[0].y)};
        p[0] = origin;
        p[1] = {origin.x + size.x, origin.y};
        p[2] = origin + size;
        p[3] = {origin.x, origin.y + size.y};
      }
      Vector2 uv[4] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y},
                       {q.uvMin.x, q.uvMax.y}};
      if (item.mirrored && q.pointsSideways) {  // an arrow points the other way
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
      }
      Color32 color(q.color);
      uint16_t base = static_cast<uint16_t>(batch.vertices.size());
      for (int k = 0; k < 4; ++k) batch.vertices.push_back({{p[k].x + shift, p[k].y}, uv[k], color});
      for (uint16_t k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(static_cast<uint16_t>(base + k));
    }
  }
}

void UiSystem::Submit() {
  for (size_t i = 0; i < batchCount_; ++i) {
    const Batch& b = batches_[i];
    Draw2D::SetClipRect(b.clip ? &*b.clip : nullptr);
    if (b.custom) {
      b.custom->draw(b.customPixels);
      continue;
    }
    Draw2D::Triangles(DeviceTexture(b.texture), b.vertices.data(), b.vertices.size(),
                      b.indices.data(), b.indices.size());
  }
  Draw2D::SetClipRect(nullptr);
}

}  // namespace eng
