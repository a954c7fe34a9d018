#include <algorithm>

#include "platform/physics/detail/query_callbacks.h"
#include "platform/physics/detail/trigger_contacts.h"
#include "platform/scene/transform.h"

namespace eng::physics_detail {
namespace {

// A new contact begins when manifold points come this close (metres); it lasts while Bullet
// keeps any point for the pair, so a resting body does not flicker in and out of contact.
constexpr float kTouchSlop = 0.01f;

HandleId FromKey(uint64_t key) { return {uint32_t(key >> 32), uint32_t(key & 0xFFFFFFFFu)}; }

PairKey Ordered(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

const BodyState* BodyOf(const ColliderState* c) { return c->body && c->body->body ? c->body : nullptr; }

// The components that hear about a collider's contacts: its object's and its body's object's,
// taken before any is called (a call-out may add or remove components). Held on the stack, so
// an event costs no allocation unless the objects carry more components than it holds.
class Receivers {
 public:
  explicit Receivers(Collider& collider) {
    Add(collider.gameObject());
    if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject())
      Add(body->gameObject());
  }
  const HandleId* begin() const { return overflow_.empty() ? held_ : overflow_.data(); }
  const HandleId* end() const { return begin() + count_; }

 private:
  void Add(GameObject& object) {
    for (const auto& c : object.components()) {
      if (count_ == kHeld && overflow_.empty()) overflow_.assign(held_, held_ + kHeld);
      if (count_ >= kHeld) overflow_.push_back(c->handleId());
      else held_[count_] = c->handleId();
      ++count_;
    }
  }
  static constexpr size_t kHeld = 32;
  HandleId held_[kHeld];
  size_t count_ = 0;
  std::vector<HandleId> overflow_;
};

template <typename Fn>
void ForEachReceiver(Collider& collider, Fn&& fn) {
  for (HandleId id : Receivers(collider)) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(id));
    if (component && component->isActiveAndEnabled()) fn(*component);
  }
}

void SendTrigger(const PairKey& key, bool enter) {
  auto* a = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.a)));
  auto* b = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.b)));
  if (!a || !b) return;
  ForEachReceiver(*a, [&](Component& c) { enter ? c.OnTriggerEnter(*b) : c.OnTriggerExit(*b); });
  // The first side's call-out may have removed the second collider.
  a = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.a)));
  b = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.b)));
  if (!a || !b) return;
  ForEachReceiver(*b, [&](Component& c) { enter ? c.OnTriggerEnter(*a) : c.OnTriggerExit(*a); });
}

// The points a new contact reports: the close ones when there are any, else all of them.
bool Reported(const ContactRecord& r, bool anyClose) { return r.close || !anyClose; }

// Fills a kept Collision (its contact list keeps its room from one event to the next).
void CollisionFor(Collision& collision, Collider& self, Collider& other, const ContactRecord* first,
                  const ContactRecord* last, bool anyClose, bool selfIsA) {
  collision.contacts.clear();
  collision.relativeVelocity = Vector3::zero;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other.gameObject();
  collision.transform = &collision.gameObject->transform();
  bool velocitySet = false;
  for (const ContactRecord* r = first; r != last; ++r) {
    if (!Reported(*r, anyClose)) continue;
    if (!velocitySet) {
      collision.relativeVelocity = selfIsA ? r->relativeVelocityOfB : -r->relativeVelocityOfB;
      velocitySet = true;
    }
    ContactPoint p = r->point;
    p.normal = selfIsA ? r->normalOnA : -r->normalOnA;
    p.thisCollider = &self;
    p.otherCollider = &other;
    collision.contacts.push_back(p);
  }
}

// One new contact, from the pair's records [first, last).
void SendContact(const ContactRecord* first, const ContactRecord* last, Collision& forA, Collision& forB) {
  const PairKey key = first->key;
  bool anyClose = false;
  for (const ContactRecord* r = first; r != last; ++r) anyClose = anyClose || r->close;
  auto* a = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.a)));
  auto* b = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.b)));
  if (!a || !b) return;
  CollisionFor(forA, *a, *b, first, last, anyClose, true);
  ForEachReceiver(*a, [&](Component& c) { c.OnCollisionEnter(forA); });
  a = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.a)));
  b = static_cast<Collider*>(HandleTable::Resolve(FromKey(key.b)));
  if (!a || !b) return;
  CollisionFor(forB, *b, *a, first, last, anyClose, false);
  ForEachReceiver(*b, [&](Component& c) { c.OnCollisionEnter(forB); });
}

// Velocity of a collider's body at a point as it was when the step began.
Vector3 ImpactVelocity(const ColliderState& c, const btVector3& point) {
  const BodyState* b = BodyOf(&c);
  if (!b) return Vector3::zero;
  if (b->rb->isKinematic()) return PointVelocity(*b->body, point);
  const Vector3 arm = ToEng(point - b->body->getCenterOfMassPosition());
  return b->preStepVelocity + Vector3::Cross(b->preStepAngularVelocity, arm);
}

}  // namespace

void WorldImpl::DeliverTriggerEvents() {
  std::vector<PairKey>& now = pairsNow;
  now.clear();
  for (auto& cp : colliders) {
    ColliderState& t = *cp;
    if (!t.trigger || !t.inWorld) continue;
    if (const BodyState* b = BodyOf(&t)) {
      btTransform relative = t.localInBody;
      relative.setOrigin(relative.getOrigin() - ToBt(b->com));
      t.object->setWorldTransform(b->body->getWorldTransform() * relative);
      world.updateSingleAabb(t.object.get());
    }
  }
  for (auto& cp : colliders) {
    ColliderState& t = *cp;
    if (!t.trigger || !t.inWorld) continue;
    if (BodyOf(&t) && !t.body->rb->detectCollisions()) continue;
    // Two static colliders never report, so a static trigger (a lake) skips the city's meshes
    // before Bullet tests their triangles.
    QueryFilter filter;
    filter.hitStatic = BodyOf(&t) != nullptr;
    ContactProbe probe(t.object.get(), filter);
    probe.found.swap(probeFound);
    probe.found.clear();
    ContactTest(world, *t.object, probe);
    for (ColliderState* o : probe.found) {
      if (o == &t) continue;
      const BodyState* tb = BodyOf(&t);
      const BodyState* ob = BodyOf(o);
      if (tb && tb == ob) continue;
      if (!tb && !ob) continue;  // two static colliders never report
      if (ob && !ob->rb->detectCollisions()) continue;
      if (!LayersCollide(t.layer, o->layer)) continue;
      now.push_back(Ordered(t.id.Key(), o->id.Key()));
    }
    probe.found.swap(probeFound);
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  std::vector<PairKey>& exits = pairsExited;
  std::vector<PairKey>& enters = pairsEntered;
  exits.clear();
  enters.clear();
  std::set_difference(overlapping.begin(), overlapping.end(), now.begin(), now.end(), std::back_inserter(exits));
  std::set_difference(now.begin(), now.end(), overlapping.begin(), overlapping.end(), std::back_inserter(enters));
  overlapping.swap(now);
  for (const PairKey& k : exits) SendTrigger(k, false);
  for (const PairKey& k : enters) SendTrigger(k, true);
}

void WorldImpl::DeliverContactEvents() {
  std::vector<ContactRecord>& records = contactRecords;
  records.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderState* c0 = ResolveCollider(m->getBody0(), p.m_partId0, p.m_index0);
      ColliderState* c1 = ResolveCollider(m->getBody1(), p.m_partId1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool firstIsA = c0->id.Key() < c1->id.Key();
      ColliderState* a = firstIsA ? c0 : c1;
      ColliderState* b = firstIsA ? c1 : c0;
      const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      ContactRecord& r = records.emplace_back();
      r.key = {a->id.Key(), b->id.Key()};
      r.close = p.getDistance() <= kTouchSlop;
      r.point.point = ToEng(point);
      r.point.separation = p.getDistance();
      // Bullet's normal points from body 1 towards body 0.
      r.normalOnA = firstIsA ? ToEng(p.m_normalWorldOnB) : -ToEng(p.m_normalWorldOnB);
      r.relativeVelocityOfB = ImpactVelocity(*b, point) - ImpactVelocity(*a, point);
      r.order = static_cast<int>(records.size());
    }
  }
  std::sort(records.begin(), records.end(), [](const ContactRecord& x, const ContactRecord& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  std::vector<PairKey>& now = pairsNow;
  now.clear();
  beganContacts.clear();
  for (size_t first = 0; first < records.size();) {
    size_t last = first + 1;
    bool close = records[first].close;
    for (; last < records.size() && records[last].key == records[first].key; ++last) close = close || records[last].close;
    const PairKey& key = records[first].key;
    const bool was = std::binary_search(touching.begin(), touching.end(), key);
    if (was || close) {
      now.push_back(key);
      if (!was) beganContacts.emplace_back(first, last);
    }
    first = last;
  }
  touching.swap(now);
  for (const auto& [first, last] : beganContacts) SendContact(records.data() + first, records.data() + last, collisionForA, collisionForB);
}

}  // namespace eng::physics_detail
