#include "platform/input/input_replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/core/time.h"

namespace eng {
namespace {

constexpr const char* kMagic = "vandrell-replay 1";
constexpr const char* kPhases = "bmsec";  // Began, Moved, Stationary, Ended, Canceled

// Nine significant digits bring every float back bit for bit.
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

float ParseFloat(const std::string& text) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw std::runtime_error("not a number: '" + text + "'");
  return v;
}

int ParseInt(const std::string& text) {
  int v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error == std::errc::result_out_of_range) throw std::runtime_error("whole number out of range: '" + text + "'");
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("not a whole number: '" + text + "'");
  return v;
}

std::string Fields(const DeviceState& s) {
  std::string out;
  std::string keys;
  for (size_t code = 0; code < s.keys.size(); ++code) {
    if (!s.keys[code]) continue;
    if (!keys.empty()) keys += ',';
    keys += KeyCodeName(static_cast<KeyCode>(code));
  }
  if (!keys.empty()) out += " k " + keys;
  if (s.mousePosition != Vector2::zero) out += " m " + Num(s.mousePosition.x) + " " + Num(s.mousePosition.y);
  if (s.mouseDelta != Vector2::zero) out += " d " + Num(s.mouseDelta.x) + " " + Num(s.mouseDelta.y);
  if (s.mouseScrollDelta != Vector2::zero)
    out += " w " + Num(s.mouseScrollDelta.x) + " " + Num(s.mouseScrollDelta.y);
  if (s.acceleration != Vector3(0, 0, -1))
    out += " a " + Num(s.acceleration.x) + " " + Num(s.acceleration.y) + " " + Num(s.acceleration.z);
  if (!s.touches.empty()) {
    out += " t ";
    for (size_t i = 0; i < s.touches.size(); ++i) {
      const Touch& t = s.touches[i];
      if (i) out += ';';
      out += std::to_string(t.fingerId);
      out += ':';
      out += kPhases[static_cast<int>(t.phase)];
      for (float v : {t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y}) {
        out += ':';
        out += Num(v);
      }
      out += ':';
      out += std::to_string(t.tapCount);
    }
  }
  for (size_t slot = 0; slot < s.joystickNames.size(); ++slot) {
    if (s.joystickNames[slot].empty()) continue;
    std::string hex;
    for (unsigned char c : s.joystickNames[slot]) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02x", c);
      hex += pair;
    }
    out += " j " + std::to_string(slot) + ":" + hex;
  }
  std::string axes;
  for (size_t slot = 0; slot < s.joystickAxes.size(); ++slot) {
    for (int axis = 0; axis < kJoystickAxes; ++axis) {
      const float v = s.joystickAxes[slot][axis];
      if (v == 0.0f) continue;
      if (!axes.empty()) axes += ';';
      axes += std::to_string(slot);
      axes += ':';
      axes += std::to_string(axis);
      axes += ':';
      axes += Num(v);
    }
  }
  if (!axes.empty()) out += " x " + axes;
  if (!s.inputString.empty()) {
    out += " i ";
    for (unsigned char c : s.inputString) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02x", c);
      out += pair;
    }
  }
  return out;
}

std::string FromHex(const std::string& hex) {
  if (hex.size() % 2) throw std::runtime_error("odd hex text");
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    char* end = nullptr;
    const std::string pair = hex.substr(i, 2);
    const long v = std::strtol(pair.c_str(), &end, 16);
    if (*end != '\0') throw std::runtime_error("bad hex text");
    out += static_cast<char>(v);
  }
  return out;
}

DeviceState ParseFields(std::istringstream& in) {
  DeviceState s;
  std::string tag;
  auto next = [&] {
    std::string v;
    if (!(in >> v)) throw std::runtime_error("field '" + tag + "' lacks its value");
    return v;
  };
  while (in >> tag) {
    if (tag == "k") {
      for (const std::string& name : Split(next(), ',')) {
        const std::optional<KeyCode> code = KeyCodeFromName(name);
        if (!code) throw std::runtime_error("unknown key '" + name + "'");
        s.keys.set(static_cast<size_t>(*code));
      }
    } else if (tag == "m" || tag == "d" || tag == "w") {
      const float x = ParseFloat(next());
      const Vector2 v{x, ParseFloat(next())};
      (tag == "m" ? s.mousePosition : tag == "d" ? s.mouseDelta : s.mouseScrollDelta) = v;
    } else if (tag == "a") {
      const float x = ParseFloat(next());
      const float y = ParseFloat(next());
      s.acceleration = {x, y, ParseFloat(next())};
    } else if (tag == "t") {
      for (const std::string& item : Split(next(), ';')) {
        const std::vector<std::string> p = Split(item, ':');
        if (p.size() != 7 || p[1].size() != 1 || std::string(kPhases).find(p[1][0]) == std::string::npos)
          throw std::runtime_error("bad touch '" + item + "'");
        Touch t;
        t.fingerId = ParseInt(p[0]);
        t.phase = static_cast<TouchPhase>(std::string(kPhases).find(p[1][0]));
        t.position = {ParseFloat(p[2]), ParseFloat(p[3])};
        t.deltaPosition = {ParseFloat(p[4]), ParseFloat(p[5])};
        t.tapCount = ParseInt(p[6]);
        s.touches.push_back(t);
      }
    } else if (tag == "j") {
      const std::vector<std::string> p = Split(next(), ':');
      const int slot = p.size() == 2 ? ParseInt(p[0]) : -1;
      if (slot < 0 || slot >= kJoystickSlots) throw std::runtime_error("bad controller slot");
      if (static_cast<int>(s.joystickNames.size()) <= slot) s.joystickNames.resize(slot + 1);
      s.joystickNames[slot] = FromHex(p[1]);
    } else if (tag == "x") {
      for (const std::string& item : Split(next(), ';')) {
        const std::vector<std::string> p = Split(item, ':');
        const int slot = p.size() == 3 ? ParseInt(p[0]) : -1;
        const int axis = p.size() == 3 ? ParseInt(p[1]) : -1;
        if (slot < 0 || slot >= kJoystickSlots || axis < 0 || axis >= kJoystickAxes)
          throw std::runtime_error("bad controller axis '" + item + "'");
        s.joystickAxes[slot][axis] = ParseFloat(p[2]);
      }
    } else if (tag == "i") {
      s.inputString = FromHex(next());
    } else {
      throw std::runtime_error("unknown field '" + tag + "'");
    }
  }
  return s;
}

}  // namespace

DeviceState ReplayRun::State() const {
  std::istringstream in(fields);
  return ParseFields(in);
}

int ReplayFile::frameCount() const {
  return runs.empty() ? 0 : static_cast<int>(runs.back().firstFrame + runs.back().frames);
}

float ReplayFile::FrameSeconds(int frame) const {
  auto after = std::upper_bound(runs.begin(), runs.end(), int64_t(frame),
                                [](int64_t f, const ReplayRun& run) { return f < run.firstFrame; });
  if (after == runs.begin()) return 0.0f;
  const ReplayRun& run = *std::prev(after);
  return frame < run.firstFrame + run.frames ? run.seconds : 0.0f;
}

std::optional<ReplayFile> ReplayFile::Read(const std::string& path, std::string& error) {
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(path, sizeError);
  std::ifstream in(path, std::ios::binary);
  if (sizeError || !in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    error = path + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
            " a replay may hold";
    return std::nullopt;
  }
  std::string text(size_t(size), '\0');
  in.read(text.data(), std::streamsize(size));
  text.resize(size_t(in.gcount()));
  return Parse(text, path, error);
}

std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, const std::string& path, std::string& error) {
  std::istringstream in(text);
  ReplayFile file;
  int64_t frameTotal = 0;
  std::string line;
  int lineNumber = 0;
  bool inFrames = false;
  try {
    ++lineNumber;
    if (!std::getline(in, line) || line != kMagic) throw std::runtime_error("not a replay file");
    while (std::getline(in, line)) {
      ++lineNumber;
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      if (!inFrames) {
        std::string key, value;
        words >> key;
        if (key == "frames") {
          inFrames = true;
          continue;
        }
        std::getline(words >> std::ws, value);
        if (key == "build") file.header.build = value;
        else if (key == "seed") file.header.seed = ParseInt(value);
        else if (key == "clock") file.header.clock = std::strtoll(value.c_str(), nullptr, 10);
        else if (key == "map") file.header.map = ParseInt(value);
        else if (key == "screen") {
          std::istringstream size(value);
          if (!(size >> file.header.screenWidth >> file.header.screenHeight) || file.header.screenWidth <= 0 ||
              file.header.screenHeight <= 0)
            throw std::runtime_error("screen is two sizes in pixels");
        } else {
          throw std::runtime_error("unknown header key '" + key + "'");
        }
        continue;
      }
      std::string count, seconds;
      if (!(words >> count >> seconds)) throw std::runtime_error("a frame line starts with a count and seconds");
      const int n = ParseInt(count);
      const float dt = ParseFloat(seconds);
      if (n < 1 || n > 1'000'000 || !(dt >= 0.0f && dt <= 10.0f))
        throw std::runtime_error("frame count or seconds out of range");
      if (frameTotal + n > kMaxFrames)
        throw std::runtime_error("more than " + std::to_string(kMaxFrames) + " frames in all");
      // Checked now, kept as text: the run is read again as it plays.
      ReplayRun run{frameTotal, n, dt, {}};
      std::getline(words, run.fields);
      run.State();
      file.runs.push_back(std::move(run));
      frameTotal += n;
    }
    if (!inFrames) throw std::runtime_error("no 'frames' line");
  } catch (const std::runtime_error& e) {
    error = path + ":" + std::to_string(lineNumber) + ": " + e.what();
    return std::nullopt;
  }
  return file;
}

std::unique_ptr<ReplayWriter> ReplayWriter::Create(const std::string& path, const ReplayHeader& h) {
  auto writer = std::unique_ptr<ReplayWriter>(new ReplayWriter());
  writer->out_.open(path, std::ios::trunc);
  if (!writer->out_) return nullptr;
  writer->out_ << kMagic << "\nbuild " << h.build << "\nseed " << h.seed << "\nclock " << h.clock << "\nscreen "
               << h.screenWidth << " " << h.screenHeight << "\nmap " << h.map << "\nframes\n";
  return writer;
}

ReplayWriter::~ReplayWriter() { FlushRun(); }

void ReplayWriter::Add(float seconds, const DeviceState& state) {
  const std::string line = Num(seconds) + Fields(state);
  if (line == runLine_) {
    ++runCount_;
    return;
  }
  FlushRun();
  runLine_ = line;
  runCount_ = 1;
}

void ReplayWriter::FlushRun() {
  if (runCount_ > 0) out_ << runCount_ << " " << runLine_ << "\n" << std::flush;
  runCount_ = 0;
}

RecordingInput::RecordingInput(std::unique_ptr<InputBackend> inner, std::unique_ptr<ReplayWriter> writer)
    : inner_(std::move(inner)), writer_(std::move(writer)) {}

void RecordingInput::Poll(DeviceState& state) {
  inner_->Poll(state);
  writer_->Add(Time::unscaledDeltaTime(), state);
}

void ReplayInput::Poll(DeviceState& state) {
  if (run_ >= runs_.size()) {
    state = DeviceState{};
    return;
  }
  if (playedInRun_ == 0) current_ = runs_[run_].State();
  state = current_;
  if (++playedInRun_ == runs_[run_].frames) {
    ++run_;
    playedInRun_ = 0;
  }
}

}  // namespace eng
