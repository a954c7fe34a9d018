#pragma once

#include <btBulletDynamicsCommon.h>

namespace eng::physics_detail {

// What btCollisionWorld::contactTest reports for the probe object, without allocating for the
// compounds it meets.
void ContactTest(btCollisionWorld& world, btCollisionObject& probe, btCollisionWorld::ContactResultCallback& result);

}  // namespace eng::physics_detail
