#include "platform/ui/ui_layout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/engine_runtime.h"
#include "platform/core/log.h"
#include "platform/io/data_reader.h"
#include "platform/io/files.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_widget.h"

namespace eng {

using nlohmann::json;

struct LayoutBuild {
  std::string source;
  std::vector<GameObject*> objects;  // creation order
  GameObject* self = nullptr;        // the object whose components are being filled
};

namespace {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::map<std::string, UiComponentRegistry::Builder, std::less<>>& Builders() {
  static std::map<std::string, UiComponentRegistry::Builder, std::less<>> builders;
  return builders;
}

// LayoutNode is never defined: the header's name for the loader's JSON values.
const json* J(const LayoutNode* node) { return reinterpret_cast<const json*>(node); }
const LayoutNode& Node(const json& value) { return *reinterpret_cast<const LayoutNode*>(&value); }

const std::set<std::string, std::less<>> kNodeKeys = {
    "name", "active", "position", "rotation", "scale", "layer", "components", "children"};

}  // namespace

LayoutFields::LayoutFields(const LayoutNode& node, LayoutBuild& build, std::string where)
    : node_(&node), build_(&build), where_(std::move(where)) {
  if (!J(node_)->is_object()) Fail("fields must be an object");
}

const LayoutNode* LayoutFields::Get(std::string_view key) const {
  auto it = J(node_)->find(key);
  if (it == J(node_)->end()) return nullptr;
  used_.emplace(key);
  return &Node(*it);
}

bool LayoutFields::Has(std::string_view key) const { return J(node_)->contains(key); }

void LayoutFields::Fail(const std::string& message) const {
  throw LayoutError(build_->source + ": " + where_ + ": " + message);
}

// Checked as a double first, so an out-of-range value never reaches the conversion to float.
static float CheckedFloat(const json& v, const LayoutFields& fields, std::string_view key) {
  const double value = v.get<double>();
  if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
    fields.Fail(std::string(key) + " is " + v.dump() + ", outside the range of a number");
  return float(value);
}

float LayoutFields::Float(std::string_view key, float fallback, float minimum, float maximum) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  if (!v->is_number()) Fail(std::string(key) + " must be a number");
  const double value = v->get<double>();
  if (!(value >= minimum && value <= maximum))
    Fail(std::string(key) + " is " + v->dump() + ", outside [" + std::to_string(minimum) + ", " +
         std::to_string(maximum) + "]");
  return float(value);
}

float LayoutFields::Float(std::string_view key, float fallback) const {
  constexpr float kMax = std::numeric_limits<float>::max();
  return Float(key, fallback, -kMax, kMax);
}

int LayoutFields::Int(std::string_view key, int fallback) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(std::string(key) + " must be a whole number");
  const double value = v->get<double>();
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
    Fail(std::string(key) + " is " + v->dump() + ", outside the range of a whole number");
  return v->get<int>();
}

bool LayoutFields::Bool(std::string_view key, bool fallback) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(std::string(key) + " must be true or false");
  return v->get<bool>();
}

std::string LayoutFields::String(std::string_view key, std::string fallback) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  if (!v->is_string()) Fail(std::string(key) + " must be a string");
  return v->get<std::string>();
}

std::vector<std::string> LayoutFields::Strings(std::string_view key) const {
  const json* v = J(Get(key));
  std::vector<std::string> out;
  if (!v) return out;
  if (!v->is_array()) Fail(std::string(key) + " must be a list of strings");
  for (const json& s : *v) {
    if (!s.is_string()) Fail(std::string(key) + " must be a list of strings");
    out.push_back(s.get<std::string>());
  }
  return out;
}

Vector2 LayoutFields::Vec2(std::string_view key, Vector2 fallback) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
    Fail(std::string(key) + " must be [x, y]");
  return {CheckedFloat((*v)[0], *this, key), CheckedFloat((*v)[1], *this, key)};
}

Vector3 LayoutFields::Vec3(std::string_view key, Vector3 fallback) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  bool ok = v->is_array() && (v->size() == 2 || v->size() == 3);
  for (size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_number();
  if (!ok) Fail(std::string(key) + " must be [x, y] or [x, y, z]");
  return {CheckedFloat((*v)[0], *this, key), CheckedFloat((*v)[1], *this, key),
          v->size() == 3 ? CheckedFloat((*v)[2], *this, key) : fallback.z};
}

Color LayoutFields::Colour(std::string_view key, Color fallback) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  if (v->is_string()) {
    if (auto c = Color::FromHex(v->get<std::string>())) return *c;
  } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    bool numbers = true;
    for (const json& x : *v) numbers = numbers && x.is_number();
    if (numbers)
      return {CheckedFloat((*v)[0], *this, key), CheckedFloat((*v)[1], *this, key), CheckedFloat((*v)[2], *this, key),
              v->size() == 4 ? CheckedFloat((*v)[3], *this, key) : 1.0f};
  }
  Fail(std::string(key) + " must be \"RRGGBB\", \"RRGGBBAA\" or [r, g, b, a]");
}

int LayoutFields::Choice(std::string_view key, const std::vector<std::string_view>& names,
                         int fallback) const {
  const json* v = J(Get(key));
  if (!v) return fallback;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) return static_cast<int>(i);
    }
  }
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  Fail(std::string(key) + " must be one of " + list);
}

GameObject* LayoutFields::Resolve(const std::string& name) const {
  GameObject* self = build_->self;
  if (name == "$self") return self;
  if (name == "$parent") {
    Transform* p = self ? self->transform().parent() : nullptr;
    if (!p) Fail("$parent of an object without a parent");
    return &p->gameObject();
  }
  for (GameObject* o : build_->objects) {
    if (o->name() == name) return o;
  }
  Fail("no object named \"" + name + "\" in this layout");
}

GameObject* LayoutFields::Object(std::string_view key) const {
  const json* v = J(Get(key));
  if (!v || v->is_null()) return nullptr;
  if (!v->is_string()) Fail(std::string(key) + " must name an object");
  return Resolve(v->get<std::string>());
}

std::vector<GameObject*> LayoutFields::Objects(std::string_view key) const {
  std::vector<GameObject*> out;
  for (const std::string& name : Strings(key)) out.push_back(Resolve(name));
  return out;
}

LayoutFields LayoutFields::Nested(std::string_view key) const {
  const json* v = J(Get(key));
  static const json kEmpty = json::object();
  return LayoutFields(Node(v ? *v : kEmpty), *build_, where_ + "." + std::string(key));
}

std::vector<std::string> LayoutFields::UnusedKeys() const {
  std::vector<std::string> unused;
  for (auto it = J(node_)->begin(); it != J(node_)->end(); ++it) {
    if (!used_.count(it.key())) unused.push_back(it.key());
  }
  return unused;
}

void UiComponentRegistry::Register(const std::string& type, Builder builder) {
  Builders()[type] = std::move(builder);
}

bool UiComponentRegistry::Has(std::string_view type) { return Builders().count(type) > 0; }

const UiComponentRegistry::Builder* UiComponentRegistry::Find(std::string_view type) {
  auto it = Builders().find(type);
  return it == Builders().end() ? nullptr : &it->second;
}

namespace {

struct PendingComponents {
  GameObject* object;
  const json* components;
};

void Require(bool condition, const LayoutBuild& build, const std::string& where,
             const std::string& message) {
  if (!condition) throw LayoutError(build.source + ": " + where + ": " + message);
}

GameObject& CreateNode(const json& node, Transform* parent, LayoutBuild& build,
                       std::vector<PendingComponents>& pending, const std::string& where) {
  Require(node.is_object(), build, where, "an object must be a JSON object");
  for (auto it = node.begin(); it != node.end(); ++it)
    Require(kNodeKeys.count(it.key()) > 0, build, where, "unknown key \"" + it.key() + "\"");
  Require(node.contains("name") && node["name"].is_string(), build, where, "missing \"name\"");
  std::string name = node["name"].get<std::string>();
  std::string here = where.empty() ? name : where + "/" + name;
  GameObject& object = CurrentScene().CreateObject(name, parent);
  object.SetActive(false);
  build.objects.push_back(&object);
  LayoutFields fields(Node(node), build, here);
  build.self = &object;
  object.transform().SetLocalPosition(fields.Vec3("position", Vector3::zero));
  object.transform().SetLocalEulerAngles(fields.Vec3("rotation", Vector3::zero));
  object.transform().SetLocalScale(fields.Vec3("scale", Vector3::one));
  object.SetLayer(fields.Int("layer", object.layer()));
  // Children stay inactive under this object until the build ends; the flag is restored then.
  bool active = fields.Bool("active", true);
  if (node.contains("components")) {
    Require(node["components"].is_array(), build, here, "components must be a list");
    pending.push_back({&object, &node["components"]});
  }
  if (node.contains("children")) {
    Require(node["children"].is_array(), build, here, "children must be a list");
    for (const json& child : node["children"]) {
      GameObject& c = CreateNode(child, &object.transform(), build, pending, here);
      (void)c;
    }
  }
  // Leaves its own flag; the root's activation comes last.
  if (active) object.SetActive(true);
  return object;
}

std::string PathOf(const GameObject& object) {
  std::string where = object.name();
  for (Transform* t = object.transform().parent(); t; t = t->parent())
    where = t->gameObject().name() + "/" + where;
  return where;
}

struct AddedComponent {
  Component* component;
  const UiComponentRegistry::Builder* builder;
  const json* fields;
  GameObject* object;
  std::string where;
};

void AddComponents(const PendingComponents& p, LayoutBuild& build, std::vector<AddedComponent>& added) {
  std::string where = PathOf(*p.object);
  for (const json& c : *p.components) {
    Require(c.is_object() && c.contains("type") && c["type"].is_string(), build, where,
            "a component needs a \"type\"");
    std::string type = c["type"].get<std::string>();
    const UiComponentRegistry::Builder* builder = UiComponentRegistry::Find(type);
    Require(builder != nullptr, build, where, "unknown component type \"" + type + "\"");
    added.push_back({&builder->add(*p.object), builder, &c, p.object, where + " " + type});
  }
}

void FillComponent(const AddedComponent& a, LayoutBuild& build) {
  build.self = a.object;
  LayoutFields fields(Node(*a.fields), build, a.where);
  fields.String("type", "");
  a.builder->set(*a.component, fields);
  a.component->SetEnabled(fields.Bool("enabled", a.component->enabled()));
  std::vector<std::string> unused = fields.UnusedKeys();
  Require(unused.empty(), build, a.where,
          unused.empty() ? "" : "unknown field \"" + unused.front() + "\"");
}

}  // namespace

namespace {

// A built layout whose root is still inactive, so nothing in it has had its creation call-outs.
struct BuiltLayout {
  GameObject* root = nullptr;
  bool active = true;  // the root's own flag in the file
};

BuiltLayout BuildLayout(std::string_view text, Transform* parent, const std::string& source) {
  RegisterUiKitComponents();
  LayoutBuild build;
  build.source = source;
  try {
    // The engine's strict reader decides what a valid file is (nesting depth, numbers, texts)
    // and says where it is wrong; the tree is then built from the same text.
    DataValue::Parse(text, source);
    json doc;
    try {
      doc = json::parse(text);
    } catch (const json::parse_error& e) {
      throw LayoutError(source + ": " + e.what());
    }
    std::vector<PendingComponents> pending;
    GameObject& created = CreateNode(doc, parent, build, pending, "");
    BuiltLayout built{&created, created.activeSelf()};
    created.SetActive(false);
    std::vector<AddedComponent> added;
    for (const PendingComponents& p : pending) AddComponents(p, build, added);
    for (const AddedComponent& a : added) FillComponent(a, build);
    return built;
  } catch (const std::exception& e) {
    Log::Error(std::string("UI layout not loaded: ") + e.what());
    if (!build.objects.empty()) CurrentScene().DestroyImmediate(build.objects.front());
    return {};
  }
}

// A layout file's text, refused unread past the data files' size cap; nullopt when missing or
// unreadable.
std::optional<std::string> LayoutText(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > DataValue::kMaxFileBytes) {
    Log::Error("UI layout " + file.filename().string() + " is " + std::to_string(size) + " bytes, more than the " +
               std::to_string(DataValue::kMaxFileBytes) + " a data file may hold");
    return std::nullopt;
  }
  return Files::ReadAllText(file);
}

BuiltLayout BuildLayoutFile(const std::filesystem::path& file, Transform* parent) {
  std::optional<std::string> text = LayoutText(file);
  if (!text) {
    Log::Error("UI layout file not found: " + file.string());
    return {};
  }
  return BuildLayout(*text, parent, file.filename().string());
}

GameObject* Activate(const BuiltLayout& built) {
  if (built.root) built.root->SetActive(built.active);
  return built.root;
}

}  // namespace

GameObject* LoadUiLayoutText(std::string_view text, Transform* parent, const std::string& source) {
  return Activate(BuildLayout(text, parent, source));
}

GameObject* LoadUiLayoutFile(const std::filesystem::path& file, Transform* parent) {
  return Activate(BuildLayoutFile(file, parent));
}

GameObject* UiLayouts::Load(const std::filesystem::path& file, Transform* parent) {
  GameObject* root = LoadUiLayoutFile(file, parent);
  if (root) loaded_.push_back({file, parent, root, LayoutText(file).value_or("")});
  return root;
}

namespace {

// One object of a loaded layout with what the file now says differently about it.
struct ReloadTarget {
  GameObject* object;
  json node;  // the placement keys that changed
  std::string where;
  std::vector<std::pair<Component*, json>> components;  // each with its changed fields and its type
};

// The keys of next whose values differ from those in before (all of them without a before).
json Changed(const json& next, const json* before, std::initializer_list<const char*> always = {}) {
  json out = json::object();
  for (auto it = next.begin(); it != next.end(); ++it) {
    const bool kept = std::find_if(always.begin(), always.end(), [&](const char* k) { return it.key() == k; }) !=
                      always.end();
    if (kept || !before || !before->contains(it.key()) || (*before)[it.key()] != it.value()) out[it.key()] = it.value();
  }
  return out;
}

const json* ChildNamed(const json* node, const std::string& name) {
  if (!node || !node->contains("children") || !(*node)["children"].is_array()) return nullptr;
  for (const json& child : (*node)["children"])
    if (child.is_object() && child.value("name", std::string()) == name) return &child;
  return nullptr;
}

// Pairs the file's objects and components with the ones it made, by name and order; objects
// and components that code added beside them are skipped.
void MatchNode(const json& node, const json* before, GameObject& object, LayoutBuild& build,
               std::vector<ReloadTarget>& out, const std::string& where) {
  Require(node.is_object() && node.contains("name") && node["name"].is_string(), build, where,
          "an object needs a \"name\"");
  const std::string here = where.empty() ? object.name() : where + "/" + object.name();
  Require(node["name"].get<std::string>() == object.name(), build, here,
          "the objects changed; restart the game to see them");
  build.objects.push_back(&object);
  ReloadTarget target{&object, json::object(), here, {}};
  for (const char* key : {"position", "rotation", "scale", "layer"}) {
    if (node.contains(key) && (!before || !before->contains(key) || (*before)[key] != node[key]))
      target.node[key] = node[key];
  }
  if (node.contains("components")) {
    Require(node["components"].is_array(), build, here, "components must be a list");
    const json* oldComponents = before && before->contains("components") ? &(*before)["components"] : nullptr;
    size_t next = 0, index = 0;
    const auto& components = object.components();
    for (const json& c : node["components"]) {
      Require(c.is_object() && c.contains("type") && c["type"].is_string(), build, here,
              "a component needs a \"type\"");
      const std::string type = c["type"].get<std::string>();
      const UiComponentRegistry::Builder* builder = UiComponentRegistry::Find(type);
      Require(builder != nullptr, build, here, "unknown component type \"" + type + "\"");
      while (next < components.size() && !builder->is(*components[next])) ++next;
      Require(next < components.size(), build, here, "the components changed; restart the game to see them");
      const json* old = oldComponents && index < oldComponents->size() && (*oldComponents)[index].value("type", "") == type
                            ? &(*oldComponents)[index]
                            : nullptr;
      target.components.emplace_back(components[next++].get(), Changed(c, old, {"type"}));
      ++index;
    }
  }
  out.push_back(std::move(target));
  if (!node.contains("children")) return;
  Require(node["children"].is_array(), build, here, "children must be a list");
  const std::vector<Transform*> children = object.transform().children();
  size_t next = 0;
  for (const json& child : node["children"]) {
    const std::string name = child.is_object() ? child.value("name", std::string()) : std::string();
    while (next < children.size() && children[next]->gameObject().name() != name) ++next;
    Require(next < children.size(), build, here, "the objects changed; restart the game to see them");
    MatchNode(child, ChildNamed(before, name), children[next++]->gameObject(), build, out, here);
  }
}

void ApplyTarget(const ReloadTarget& t, LayoutBuild& build) {
  build.self = t.object;
  LayoutFields node(Node(t.node), build, t.where);
  Transform& transform = t.object->transform();
  transform.SetLocalPosition(node.Vec3("position", transform.localPosition()));
  transform.SetLocalEulerAngles(node.Vec3("rotation", transform.localEulerAngles()));
  transform.SetLocalScale(node.Vec3("scale", transform.localScale()));
  t.object->SetLayer(node.Int("layer", t.object->layer()));
  for (const auto& [component, fields] : t.components) {
    const std::string type = fields["type"].get<std::string>();
    FillComponent({component, UiComponentRegistry::Find(type), &fields, t.object, t.where + " " + type}, build);
  }
}

}  // namespace

void UiLayouts::ReloadAll() {
  std::erase_if(loaded_, [](const Loaded& l) { return !l.root; });
  for (Loaded& l : loaded_) {
    std::optional<std::string> text = LayoutText(l.file);
    LayoutBuild build;
    build.source = l.file.filename().string();
    try {
      if (!text) throw LayoutError(build.source + ": cannot be read");
      DataValue::Parse(*text, build.source);
      json doc, before;
      try {
        doc = json::parse(*text);
        before = json::parse(l.text, nullptr, false);
      } catch (const json::parse_error& e) {
        throw LayoutError(build.source + ": " + e.what());
      }
      std::vector<ReloadTarget> targets;
      MatchNode(doc, before.is_discarded() ? nullptr : &before, *l.root, build, targets, "");
      for (const ReloadTarget& t : targets) ApplyTarget(t, build);
      for (UiWidget* widget : l.root->GetComponentsInChildren<UiWidget>(true)) widget->ResetAndUpdateAnchors();
      l.text = std::move(*text);
      Log::Info("UI layout reloaded: " + build.source);
    } catch (const std::exception& e) {
      Log::Error(std::string("UI layout not reloaded: ") + e.what());
    }
  }
}

}  // namespace eng
