#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>

namespace eng::physics_detail {

// The tyre and brake of one physics wheel as solver rows between the vehicle body (A) and a
// body that only spins about world X (B, the wheel's own inertia). Solving them together with
// the contacts and gravity keeps a braked bike still on a slope and stops slips from ringing.
class WheelConstraint final : public btTypedConstraint {
 public:
  struct Row {
    btVector3 linearA{0, 0, 0};
    btVector3 angularA{0, 0, 0};
    btVector3 angularB{0, 0, 0};
    btScalar target = 0;  // wanted value of the row's relative velocity, m/s or rad/s
    btScalar lower = 0;   // impulse limits for this step, N s or N m s
    btScalar upper = 0;
  };

  WheelConstraint(btRigidBody& body, btRigidBody& spin);

  void ClearRows() { count_ = 0; }
  void AddRow(const Row& row) {
    if (count_ < static_cast<int>(rows_.size())) rows_[count_++] = row;
  }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void buildJacobian() override {}
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  std::array<Row, 4> rows_;
  int count_ = 0;
};

}  // namespace eng::physics_detail
