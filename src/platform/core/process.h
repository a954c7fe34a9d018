#pragma once

#include <string>
#include <vector>

namespace eng {

// Runs another program and waits for it: argv[0] is looked up on PATH, the values go over as
// they are (no shell), so nothing in them is ever read as a command. For the tools, which hand
// work to well-kept programs (plotting, parallel runs).
struct ProcessOptions {
  std::string workingDir;  // empty: ours
  std::string outputFile;  // stdout and stderr into this file; empty: ours
};

struct ProcessResult {
  bool started = false;  // false: the program was not found or could not be run (see error)
  int status = -1;       // its exit status, or 128 + the signal that ended it
  std::string error;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// The program's path as PATH finds it (a name with a slash is taken as it is); empty when it
// is not there or not executable.
std::string FindProgram(const std::string& name);

}  // namespace eng
