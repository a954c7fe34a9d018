// The seeded mutation driver: vandrell_fuzz TARGET [--runs N] [--seed S] [--corpus DIR]...
// [--save-seeds DIR] (writes the target's seeds and regression cases there, e.g. to start a
// libFuzzer corpus, and runs nothing)
// Runs the target's regression cases (fuzz/regressions/TARGET/*) first, then N mutated inputs
// from its seeds and any corpus folders. An input that crashes the target is written to
// fuzz-crash-TARGET.bin in the working folder before the process dies.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "platform/io/content_folder.h"
#include "targets.h"

namespace {

using vandrell::fuzz::Bytes;

const Bytes* gCurrent = nullptr;
char gCrashFile[256] = "fuzz-crash.bin";

// Async-signal-safe: only open, write and close.
extern "C" void SaveCrashingInput(int signal) {
  if (gCurrent) {
    int fd = open(gCrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ssize_t ignored = write(fd, gCurrent->data(), gCurrent->size());
      (void)ignored;
      close(fd);
    }
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

Bytes FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<Bytes> FolderInputs(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Bytes> out;
  for (const auto& file : files) out.push_back(FileBytes(file));
  return out;
}

// False when the target failed in a way other than rejecting the input.
bool RunOne(const vandrell::fuzz::Target& target, const Bytes& input) {
  gCurrent = &input;
  try {
    target.run(input);
  } catch (const std::exception&) {
    // A rejection: what bad input should get.
  } catch (...) {
    std::fprintf(stderr, "fuzz %s: an exception not derived from std::exception\n", target.name.c_str());
    return false;
  }
  gCurrent = nullptr;
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: vandrell_fuzz TARGET [--runs N] [--seed S] [--corpus DIR]... [--save-seeds DIR]\ntargets:");
  for (const auto& t : vandrell::fuzz::AllTargets()) std::fprintf(stderr, " %s", t.name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string name = argv[1];
  long runs = 10000;
  uint64_t seed = 1;
  std::vector<std::filesystem::path> corpora;
  std::filesystem::path saveSeeds;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--runs") runs = std::atol(argv[++i]);
    else if (arg == "--seed") seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--corpus") corpora.emplace_back(argv[++i]);
    else if (arg == "--save-seeds") saveSeeds = argv[++i];
    else return Usage();
  }
  const auto& targets = vandrell::fuzz::AllTargets();
  auto found = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.name == name; });
  if (found == targets.end()) return Usage();
  const vandrell::fuzz::Target& target = *found;

  std::snprintf(gCrashFile, sizeof gCrashFile, "fuzz-crash-%s.bin", name.c_str());
  for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(s, SaveCrashingInput);
  // Rejected inputs log their reason; thousands of lines would only slow the run.
  eng::Log::SetEchoToStderr(false);

  const auto start = std::chrono::steady_clock::now();
  const std::vector<Bytes> regressions = FolderInputs(eng::ContentFolder().parent_path() / "fuzz" / "regressions" / name);
  for (const Bytes& input : regressions)
    if (!RunOne(target, input)) return 1;

  std::vector<Bytes> pool = target.seeds();
  if (!saveSeeds.empty()) {
    pool.insert(pool.end(), regressions.begin(), regressions.end());
    std::filesystem::create_directories(saveSeeds);
    for (size_t i = 0; i < pool.size(); ++i) {
      std::ofstream out(saveSeeds / ("seed-" + std::to_string(i)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(pool[i].data()), std::streamsize(pool[i].size()));
    }
    std::printf("fuzz %s: %zu seeds written to %s\n", name.c_str(), pool.size(), saveSeeds.c_str());
    return 0;
  }
  for (const auto& folder : corpora)
    for (Bytes& input : FolderInputs(folder)) pool.push_back(std::move(input));
  pool.insert(pool.end(), regressions.begin(), regressions.end());
  if (pool.empty()) pool.emplace_back();
  for (const Bytes& input : pool)
    if (!RunOne(target, input)) return 1;

  vandrell::fuzz::Mutator mutator(seed);
  for (long i = 0; i < runs; ++i) {
    const Bytes& base = pool[mutator.Below(pool.size())];
    const Bytes& other = pool[mutator.Below(pool.size())];
    const Bytes input = mutator.Mutate(base, other);
    if (!RunOne(target, input)) return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fuzz %s: %zu regression cases, %zu seeds, %ld mutated inputs (seed %llu) in %.1f s, no fault\n",
              name.c_str(), regressions.size(), pool.size(), runs, static_cast<unsigned long long>(seed), seconds);
  return 0;
}
