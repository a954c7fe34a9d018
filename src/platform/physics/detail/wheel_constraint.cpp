#include "platform/physics/detail/wheel_constraint.h"

namespace eng::physics_detail {
namespace {
void Put(btScalar* row, const btVector3& v) {
  row[0] = v.x();
  row[1] = v.y();
  row[2] = v.z();
}
}  // namespace

WheelConstraint::WheelConstraint(btRigidBody& body, btRigidBody& spin)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, body, spin) {}

void WheelConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = count_;
  info->nub = 0;
}

void WheelConstraint::getInfo2(btConstraintInfo2* info) {
  for (int i = 0; i < count_; ++i) {
    const Row& r = rows_[i];
    const int s = i * info->rowskip;
    Put(info->m_J1linearAxis + s, r.linearA);
    Put(info->m_J1angularAxis + s, r.angularA);
    Put(info->m_J2linearAxis + s, btVector3(0, 0, 0));
    Put(info->m_J2angularAxis + s, r.angularB);
    info->m_constraintError[s] = r.target;
    info->m_lowerLimit[s] = r.lower;
    info->m_upperLimit[s] = r.upper;
    info->cfm[s] = 0;
  }
}

}  // namespace eng::physics_detail
