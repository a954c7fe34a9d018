#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_query.h"

namespace eng {
namespace {

struct DebugState {
  bool enabled = false;
  std::vector<DebugLine> lines;
};

DebugState& State() {
  static DebugState state;
  return state;
}

// Collects Bullet's own wireframes and contact marks as plain lines.
class LineCollector final : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out_.push_back({physics_detail::ToEng(from), physics_detail::ToEng(to),
                    Color(color.x(), color.y(), color.z())});
  }
  void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int, const btVector3&) override {
    out_.push_back({physics_detail::ToEng(point), physics_detail::ToEng(point + normal * 0.3f), Color::yellow});
  }
  // Outlines white when moving, grey when resting or static, light blue for kinematic bodies;
  // green and red stay free for wheel rays.
  DefaultColors getDefaultColors() const override {
    DefaultColors c;
    c.m_activeObject = btVector3(1, 1, 1);
    c.m_deactivatedObject = btVector3(0.6f, 0.6f, 0.6f);
    c.m_wantsDeactivationObject = btVector3(0.8f, 0.8f, 0.8f);
    c.m_disabledDeactivationObject = btVector3(0.5f, 0.7f, 1.0f);
    c.m_disabledSimulationObject = btVector3(0.6f, 0.6f, 0.6f);
    c.m_aabb = btVector3(0.4f, 0.4f, 0.4f);
    c.m_contactPoint = btVector3(1, 1, 0);
    return c;
  }
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  std::vector<DebugLine>& out_;
  int mode_ = DBG_DrawWireframe | DBG_DrawContactPoints;
};

}  // namespace

bool PhysicsDebug::enabled() { return State().enabled; }

void PhysicsDebug::SetEnabled(bool enabled) {
  State().enabled = enabled;
  if (!enabled) State().lines.clear();
}

const std::vector<DebugLine>& PhysicsDebug::Lines() { return State().lines; }

namespace physics_detail {

void WorldImpl::GatherDebugLines() {
  DebugState& state = State();
  if (!state.enabled) return;
  state.lines.clear();
  LineCollector collector(state.lines);
  world.setDebugDrawer(&collector);
  world.debugDrawWorld();
  world.setDebugDrawer(nullptr);
  for (const auto& w : wheels) {
    if (!w->constraint) continue;
    const Vector3 end = w->grounded ? w->hit.point : w->rayTo;
    state.lines.push_back({w->rayFrom, end, w->grounded ? Color::green : Color::red});
  }
}

}  // namespace physics_detail
}  // namespace eng
