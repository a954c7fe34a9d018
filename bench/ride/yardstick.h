#pragma once

namespace vandrell::bench {

// A fixed piece of CPU work, about a millisecond on a quiet core of the reference machine:
// float maths over a table that fits the second-level cache, and a sort. Timed between the
// frames of the same run, it says how fast the machine is at that moment, so a frame's time
// divided by it ("reference ms") compares across runs on a shared machine.
double YardstickMilliseconds();

}  // namespace vandrell::bench
