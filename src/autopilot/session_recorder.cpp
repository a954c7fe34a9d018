/*
 * Collects a ride as ready-made JSON strings and joins them into one document at the end. Event
 * and Sample append to their own lists as the ride goes on; frame times pile up in between and the
 * next sample reduces them to a median and a worst value. Write reads those lists and the public
 * counts and header as they stand, so whatever is to appear must be recorded before it.
 */
#include "autopilot/session_recorder.h"

#include <algorithm>
#include <fstream>

namespace vandrell {

void SessionRecorder::Event(float t, std::string_view kind, JsonFields fields) {
  JsonFields head;
  head.Add("t", double(t)).Add("kind", kind);
  std::string text = head.Text();
  const std::string rest = fields.Text();
  // With no fields the text is just "{}", two characters. Anything longer is merged: the head
  // loses its closing brace and the rest its opening one, which gives one flat object.
  if (rest.size() > 2) text = text.substr(0, text.size() - 1) + ", " + rest.substr(1);
  events_.push_back(std::move(text));
  eventKinds_.emplace_back(kind);
}

int SessionRecorder::eventCount(std::string_view kind) const {
  return int(std::count(eventKinds_.begin(), eventKinds_.end(), kind));
}

// The status file states the resident size in KiB already, so no page size is needed.
long SessionRecorder::ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    // Skips the rest of the line, up to 4096 characters, so the next read starts at a key.
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

void SessionRecorder::Sample(float t, long long cash, float fuelFraction, bool force) {
  if (!force && t < nextSample_) return;
  // The end's sample, when the last regular one was taken just now, would repeat it.
  if (force && t - lastSampleAt_ < 0.5f) return;
  // The due time moves on in whole steps, so a late sample does not shift the later ones: with 10
  // due, a sample at 34 leaves 40 next.
  lastSampleAt_ = t;
  while (nextSample_ <= t) nextSample_ += kSampleEvery;
  double median = 0, worst = 0;
  if (!frameMs_.empty()) {
    std::vector<double> sorted = frameMs_;
    // Only the middle element needs its sorted place. An even count takes the upper middle: 10,
    // 20, 30, 40 gives 30.
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    median = sorted[sorted.size() / 2];
    worst = *std::max_element(frameMs_.begin(), frameMs_.end());
  }
  // Each sample covers only the frames since the one before it; with none, both figures are 0.
  frameMs_.clear();
  JsonFields s;
  s.Add("t", double(t)).Add("cash", cash).Add("earned", counts.earned).Add("spent", counts.spent);
  s.Add("donuts", counts.donuts).Add("badges", counts.badges).Add("stuntJumps", counts.stuntJumps);
  s.Add("crashes", counts.crashes)
      .Add("recoveries", counts.recoveries)
      .Add("fuelStops", counts.fuelStops);
  s.Add("fuel", double(fuelFraction))
      .Add("adverts", counts.adverts)
      .Add("rewardedAdverts", counts.rewardedAdverts);
  s.Add("purchases", counts.purchases).Add("rssKiB", static_cast<long long>(ResidentKiB()));
  s.Add("frameMsMedian", median)
      .Add("frameMsWorst", worst)
      .Add("errors", counts.errors)
      .Add("warnings", counts.warnings);
  samples_.push_back(s.Text());
}

namespace {

std::string List(const std::vector<std::string>& items) {
  std::string text = "[";
  for (size_t i = 0; i < items.size(); ++i) text += (i ? ",\n    " : "\n    ") + items[i];
  return text + (items.empty() ? "]" : "\n  ]");
}

}  // namespace

bool SessionRecorder::Write(const std::filesystem::path& file, const std::string& collectables,
                            const std::string& secondCity, long long cashEnd,
                            long long savedCash) const {
  JsonFields totals;
  totals.Add("cashStart", counts.cashStart).Add("earned", counts.earned).Add("spent", counts.spent);
  totals.Add("cashEnd", cashEnd).Add("savedCash", savedCash).Add("agree", agrees(savedCash));
  std::string text = "{\n";
  auto line = [&text](std::string_view key, const std::string& json, bool last = false) {
    text += "  " + JsonFields::Quote(key) + ": " + json + (last ? "\n" : ",\n");
  };
  line("format", JsonFields::Quote("vandrell-autopilot-session"));
  line("formatVersion", "1");
  line("gameVersion", JsonFields::Quote(VersionText()));
  line("seed", std::to_string(header.seed));
  line("map", std::to_string(header.map));
  line("skill", JsonFields::Quote(header.skill));
  line("minutes", JsonFields::Number(header.minutes));
  line("playedSeconds", JsonFields::Number(playedSeconds));
  line("ended", JsonFields::Quote(ended));
  line("realTime", header.realTime ? "true" : "false");
  line("startupErrors", std::to_string(counts.startupErrors));
  line("startupWarnings", std::to_string(counts.startupWarnings));
  if (!firstStartupError.empty()) line("firstStartupError", JsonFields::Quote(firstStartupError));
  line("samples", List(samples_));
  line("events", List(events_));
  // This text and the next go in unquoted and unchecked; an empty one would leave a key without a
  // value.
  line("collectables", collectables);
  line("secondCity", secondCity);
  line("totals", totals.Text(), true);
  text += "}\n";
  std::error_code error;
  // A bare file name has no parent, hence the ".". A failure here is not tested, but shows when
  // the partial file cannot be opened.
  std::filesystem::create_directories(file.parent_path().empty() ? "." : file.parent_path(), error);
  const std::filesystem::path partial = file.string() + ".partial";
  {
    // The block closes the stream before the rename, and an early return leaves an existing
    // session file untouched.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  std::filesystem::rename(partial, file, error);
  return !error;
}

}  // namespace vandrell
