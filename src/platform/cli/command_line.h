#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The one command-line habit of the game and its tools: --help prints the usage on stdout and
// --version the program's version, both ending the program with status 0; an unknown option, a
// missing or bad value or a failed check says which on stderr and ends it with status 2. The
// parser itself never throws and never aborts.
class CommandLine {
 public:
  // Returns an empty text for a good value, else why it is refused.
  using Check = std::function<std::string(const std::string& value)>;

  CommandLine(std::string program, std::string description);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Names are spellings with the value's name after a space: "--frames N", "-v,--verbose",
  // "--data-dir DIR", or a bare "SECRET" for a positional value.
  void Flag(const std::string& name, bool& target, const std::string& help);
  void Text(const std::string& name, std::string& target, const std::string& help, Check check = {});
  void Number(const std::string& name, int& target, const std::string& help, int min, int max);
  void Number(const std::string& name, float& target, const std::string& help, float min, float max);
  // A text that must be one of the given words.
  void Choice(const std::string& name, std::string& target, const std::string& help,
              const std::vector<std::string>& words);
  // An option given any number of times, or (count > 0) one taking exactly count values; a
  // positional list ("FILES") takes all the remaining values.
  void Texts(const std::string& name, std::vector<std::string>& target, const std::string& help, int count = 0);
  void Numbers(const std::string& name, std::vector<int>& target, const std::string& help, int min, int max);
  // The last option or positional added must be given.
  void Required();
  // Text printed under the option list.
  void Footer(const std::string& text);

  // Parses argv; returns -1 to carry on, or the status to end the program with.
  int Parse(int argc, char** argv);

  // For usage checks made after parsing: prints "program: message (try --help)" and returns 2.
  int Refuse(const std::string& message) const;
  // For input the options named that turned out unusable (a file that does not parse): prints
  // "program: message" and returns 2.
  int Fail(const std::string& message) const;

  // Whether the named option or positional was given on the command line.
  bool Given(const std::string& name) const;

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
  std::string program_;
};

}  // namespace eng
