#include "platform/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/core/version.h"

namespace eng {

struct CommandLine::Parser {
  CLI::App app;
  CLI::Option* last = nullptr;
  // Checked after parsing rather than by the parser, so an unknown option is named first.
  std::vector<CLI::Option*> required;

  // "--frames N" adds --frames shown with the value name N; "SECRET" adds a positional.
  CLI::Option* Name(CLI::Option* option, const std::string& spelling) {
    const size_t space = spelling.find(' ');
    if (space != std::string::npos) option->type_name(spelling.substr(space + 1));
    if (spelling[0] != '-') option->type_name("");
    last = option;
    return option;
  }
  static std::string Flagless(const std::string& spelling) { return spelling.substr(0, spelling.find(' ')); }
};

namespace {

// The value name and the help text already say what is accepted; the validators' own
// descriptions ("INT in [0 - 3]") would only repeat it less readably.
template <class V>
V Quiet(V validator) {
  validator.description("");
  return validator;
}

// Spellings of one option as "-v, --verbose", the way man pages and most programs list them
// (help2man reads the page's option list from --help and takes "-v,--verbose" as one word).
class Formatter final : public CLI::Formatter {
 public:
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override {
    std::string name = CLI::Formatter::make_option_name(option, is_positional);
    if (is_positional) return name;
    for (size_t comma = name.find(','); comma != std::string::npos; comma = name.find(',', comma + 2)) {
      name.insert(comma + 1, " ");
    }
    return name;
  }
};

}  // namespace

CommandLine::CommandLine(std::string program, std::string description)
    : parser_(std::make_unique<Parser>()), program_(std::move(program)) {
  CLI::App& app = parser_->app;
  app.name(program_);
  app.description(std::move(description));
  app.set_version_flag("--version", program_ + " " + VersionText(), "Print the version and exit");
  auto formatter = std::make_shared<Formatter>();
  formatter->column_width(28);
  app.formatter(formatter);
}

CommandLine::~CommandLine() = default;

void CommandLine::Flag(const std::string& name, bool& target, const std::string& help) {
  parser_->last = parser_->app.add_flag(name, target, help);
}

void CommandLine::Text(const std::string& name, std::string& target, const std::string& help, Check check) {
  CLI::Option* option = parser_->Name(parser_->app.add_option(Parser::Flagless(name), target, help), name);
  if (check) option->check(CLI::Validator([check](std::string& value) { return check(value); }, ""));
}

void CommandLine::Number(const std::string& name, int& target, const std::string& help, int min, int max) {
  parser_->Name(parser_->app.add_option(Parser::Flagless(name), target, help), name)->check(Quiet(CLI::Range(min, max)));
}

void CommandLine::Number(const std::string& name, float& target, const std::string& help, float min, float max) {
  parser_->Name(parser_->app.add_option(Parser::Flagless(name), target, help), name)->check(Quiet(CLI::Range(min, max)));
}

void CommandLine::Choice(const std::string& name, std::string& target, const std::string& help,
                         const std::vector<std::string>& words) {
  parser_->Name(parser_->app.add_option(Parser::Flagless(name), target, help), name)->check(Quiet(CLI::IsMember(words)));
}

void CommandLine::Texts(const std::string& name, std::vector<std::string>& target, const std::string& help,
                        int count) {
  CLI::Option* option = parser_->Name(parser_->app.add_option(Parser::Flagless(name), target, help), name);
  if (count > 0) {
    option->expected(count);
  } else if (name[0] != '-') {
    // A positional list takes every remaining value.
    option->expected(-1);
  } else {
    option->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }
}

void CommandLine::Numbers(const std::string& name, std::vector<int>& target, const std::string& help, int min,
                          int max) {
  parser_->Name(parser_->app.add_option(Parser::Flagless(name), target, help), name)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(Quiet(CLI::Range(min, max)));
}

void CommandLine::Required() {
  if (parser_->last) parser_->required.push_back(parser_->last);
}

void CommandLine::Footer(const std::string& text) { parser_->app.footer(text); }

int CommandLine::Parse(int argc, char** argv) {
  try {
    parser_->app.parse(argc, argv);
    for (const CLI::Option* option : parser_->required) {
      if (option->count() == 0) return Refuse(option->get_name() + " is required");
    }
    return -1;
  } catch (const CLI::Success& e) {
    return parser_->app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Refuse(e.what());
  } catch (const std::exception& e) {
    // A check that threw is still a refused value, not a crash.
    return Refuse(e.what());
  }
}

int CommandLine::Refuse(const std::string& message) const {
  std::fprintf(stderr, "%s: %s (try --help)\n", program_.c_str(), message.c_str());
  return 2;
}

int CommandLine::Fail(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
  return 2;
}

bool CommandLine::Given(const std::string& name) const {
  try {
    return parser_->app.count(name) > 0;
  } catch (const CLI::Error&) {
    return false;
  }
}

}  // namespace eng
