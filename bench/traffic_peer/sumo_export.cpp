// Writes a generated city's lane network as SUMO input: nodes, edges and connections for
// netconvert, and routes for a number of cars, each a random walk along the lanes' joints.
//
//   traffic_peer_export FOLDER --cars N [--wide-streets] [--seed N]
//
// Map 1 from the content folder (VANDRELL_CONTENT_DIR); --wide-streets gives its streets two
// lanes each way, as the ride bench's city-scale variant does. Every game lane becomes a
// one-lane edge between the nodes at its ends, so SUMO's cars drive the same curves and the
// same turns the game's cars may take.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "content/maps/city_generator.h"
#include "content/maps/map_params.h"
#include "platform/cli/command_line.h"

using namespace vandrell;

namespace {

constexpr float kLaneSpeed = 15.0f;  // m/s: a speed factor of 1 on a game lane
constexpr int kRouteEdges = 400;     // enough lanes ahead for the whole run

struct Edge {
  std::string id;
  int from = 0, to = 0;
  std::vector<Vector3> shape;
  std::vector<int> next;  // edges it joins
};

class NodeTable {
 public:
  // Lane ends that meet share a position; they become one node.
  int At(Vector3 p) {
    const std::pair<long, long> key{std::lround(p.x * 10.0f), std::lround(p.z * 10.0f)};
    auto [it, added] = ids_.try_emplace(key, int(points_.size()));
    if (added) points_.push_back(p);
    return it->second;
  }
  const std::vector<Vector3>& points() const { return points_; }

 private:
  std::map<std::pair<long, long>, int> ids_;
  std::vector<Vector3> points_;
};

}  // namespace

int main(int argc, char** argv) try {
  eng::CommandLine line("traffic_peer_export", "Writes map 1's lanes and a set of cars as SUMO input.");
  std::string out;
  int cars = 300, seed = 1;
  bool wide = false;
  line.Text("FOLDER", out, "Folder for city.nod.xml, city.edg.xml, city.con.xml and cars.rou.xml");
  line.Required();
  line.Number("--cars N", cars, "Cars to place (default 300)", 0, 100000);
  line.Flag("--wide-streets", wide, "Two lanes each way on the streets, as the ride bench's city-scale map");
  line.Number("--seed N", seed, "Seed of the start lanes and routes (default 1)", 0, 1 << 30);
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  const std::filesystem::path folder = out;
  std::mt19937 random(static_cast<unsigned>(seed));
  std::filesystem::create_directories(folder);

  MapParams params = LoadMapParams(1);
  if (wide) params.streetLanesPerDirection = 2;
  CityPlan plan = GenerateCity(params);

  NodeTable nodes;
  std::vector<Edge> edges;
  std::map<std::pair<int, int>, int> edgeOfLane;
  for (int r = 0; r < int(plan.traffic.RoadData.size()); ++r) {
    for (int l = 0; l < int(plan.traffic.RoadData[r].Lanes.size()); ++l) {
      const LaneBezierHandler& bezier = plan.traffic.RoadData[r].Lanes[l].Bezier;
      Edge edge;
      char id[32];
      std::snprintf(id, sizeof id, "r%dl%d", r, l);
      edge.id = id;
      edge.from = nodes.At(bezier.StartPoint);
      edge.to = nodes.At(bezier.EndPoint);
      if (edge.from == edge.to) continue;
      constexpr int kSamples = 8;
      for (int i = 0; i <= kSamples; ++i) edge.shape.push_back(bezier.GetPosition(float(i) / kSamples, true));
      edgeOfLane[{r, l}] = int(edges.size());
      edges.push_back(std::move(edge));
    }
  }
  int connections = 0, unjoined = 0;  // unjoined: a joint whose lanes do not meet
  for (int r = 0; r < int(plan.traffic.RoadData.size()); ++r) {
    for (int l = 0; l < int(plan.traffic.RoadData[r].Lanes.size()); ++l) {
      auto from = edgeOfLane.find({r, l});
      if (from == edgeOfLane.end()) continue;
      for (const JointLaneData& joint : plan.traffic.RoadData[r].Lanes[l].JointLanes) {
        auto to = edgeOfLane.find({joint.RoadID, joint.LaneID});
        if (to == edgeOfLane.end() || edges[to->second].from != edges[from->second].to) {
          ++unjoined;
          continue;
        }
        edges[from->second].next.push_back(to->second);
        ++connections;
      }
    }
  }

  std::ofstream nod(folder / "city.nod.xml");
  nod << "<nodes>\n";
  for (size_t i = 0; i < nodes.points().size(); ++i)
    nod << "  <node id=\"n" << i << "\" x=\"" << nodes.points()[i].x << "\" y=\"" << nodes.points()[i].z
        << "\" z=\"" << nodes.points()[i].y << "\" type=\"priority\"/>\n";
  nod << "</nodes>\n";

  std::ofstream edg(folder / "city.edg.xml");
  edg << "<edges>\n";
  for (const Edge& e : edges) {
    edg << "  <edge id=\"" << e.id << "\" from=\"n" << e.from << "\" to=\"n" << e.to
        << "\" numLanes=\"1\" speed=\"" << kLaneSpeed << "\" shape=\"";
    for (size_t i = 0; i < e.shape.size(); ++i) edg << (i ? " " : "") << e.shape[i].x << "," << e.shape[i].z << "," << e.shape[i].y;
    edg << "\"/>\n";
  }
  edg << "</edges>\n";

  std::ofstream con(folder / "city.con.xml");
  con << "<connections>\n";
  for (const Edge& e : edges)
    for (int n : e.next) con << "  <connection from=\"" << e.id << "\" to=\"" << edges[n].id << "\" fromLane=\"0\" toLane=\"0\"/>\n";
  con << "</connections>\n";

  // Each car starts on its own lane where there are enough lanes, then wanders on.
  std::vector<int> starts;
  for (int i = 0; i < int(edges.size()); ++i)
    if (!edges[i].next.empty()) starts.push_back(i);
  std::shuffle(starts.begin(), starts.end(), random);
  std::ofstream rou(folder / "cars.rou.xml");
  rou << "<routes>\n  <vType id=\"car\" length=\"4.5\" maxSpeed=\"" << kLaneSpeed << "\"/>\n";
  for (int c = 0; c < cars && !starts.empty(); ++c) {
    int at = starts[size_t(c) % starts.size()];
    rou << "  <vehicle id=\"c" << c << "\" type=\"car\" depart=\"0\" departPos=\"random_free\" departSpeed=\"max\">"
        << "<route edges=\"" << edges[at].id;
    for (int k = 1; k < kRouteEdges && !edges[at].next.empty(); ++k) {
      at = edges[at].next[random() % edges[at].next.size()];
      rou << " " << edges[at].id;
    }
    rou << "\"/></vehicle>\n";
  }
  rou << "</routes>\n";
  std::printf("%zu nodes, %zu edges, %d connections (%d joints left out), %d cars\n", nodes.points().size(),
              edges.size(), connections, unjoined, cars);
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "traffic_peer_export: %s\n", e.what());
  return 2;
}
