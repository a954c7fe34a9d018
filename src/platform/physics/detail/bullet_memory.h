#pragma once

namespace eng::physics_detail {

// Routes all of Bullet's memory through kept blocks (platform/core/kept_blocks.h): a car parking
// and coming back, a new contact pair or a grown pair array then reuse blocks an earlier event
// freed instead of reaching the C library. Installed once per process, before the first world
// allocates anything.
void InstallBulletMemory();

}  // namespace eng::physics_detail
