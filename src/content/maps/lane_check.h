#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "traffic/traffic_records.h"

namespace vandrell {

struct LaneCheckOptions {
  float carSpacing = 15.0f;        // metres between spawned cars
  float spawnKeepAway = 100.0f;    // metres: no car spawns closer to the player than this
  float maxDirectionError = 1.0f;  // degrees
  float maxLengthError = 0.001f;   // metres
  float maxJointGap = 0.01f;       // metres between a lane's end and its next lane's start
};

struct LaneCheckReport {
  int roads = 0;
  int lanes = 0;
  int intersectionLanes = 0;
  int unreachable = 0;           // not reachable from the first lane
  int cannotReturn = 0;          // the first lane is not reachable from them
  int deadEnds = 0;              // no joint lane, or a joint pointing nowhere
  int brokenJoints = 0;          // a joint whose start is not where the lane ends
  int directionErrors = 0;       // stored facing off the curve by more than the limit
  int lengthErrors = 0;          // stored length not the measured one
  int unguardedCrossings = 0;    // crossing junction lanes neither of which waits for the other
  int carCapacity = 0;           // cars the lanes hold at the spacing, none near the spawn
  float totalLaneLength = 0.0f;  // metres, roads only
  std::vector<std::string> problems;  // one line each, capped

  bool stronglyConnected() const { return unreachable == 0 && cannotReturn == 0; }
  bool clean() const {
    return stronglyConnected() && deadEnds == 0 && brokenJoints == 0 && directionErrors == 0 &&
           lengthErrors == 0 && unguardedCrossings == 0;
  }
};

// Measures a lane's length the way the traffic does on first use.
float MeasuredLaneLength(const LaneBezierHandler& lane);

LaneCheckReport CheckLaneNetwork(const MapTrafficData& traffic, Vector3 spawn,
                                 const LaneCheckOptions& options = {});

}  // namespace vandrell
