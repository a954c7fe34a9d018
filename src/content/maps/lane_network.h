#pragma once

#include "content/maps/city_plan.h"

namespace vandrell {

// Fills plan.traffic: one road per segment (lanes both ways, right-hand traffic) and one road
// per junction whose lanes are the paths across it, joined to the incoming and outgoing lanes.
// Crossing paths get wait flags by priority (the wider road goes first); right turns that cross
// nothing are free. Directions and lengths are baked into every lane.
void BuildLaneNetwork(CityPlan& plan);

// Index in a segment road's lanes: forward lanes (from -> to) first, then the way back.
int SegmentLaneIndex(const RoadSegment& segment, bool forward, int lane);

// True when the two lanes' paths cross on the ground, apart from a start or end they share.
bool LanesCross(const LaneBezierHandler& a, const LaneBezierHandler& b);

}  // namespace vandrell
