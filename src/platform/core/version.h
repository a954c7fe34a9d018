#pragma once

#include <string>
#include <string_view>

namespace eng {

// The game's version, set once in the top-level CMakeLists ("1.2.0").
std::string_view VersionNumber();

// The checkout's commit the build was made from ("3f2a9c01de", "-modified" appended when
// tracked files differed), or empty for a build outside a checkout.
std::string_view BuildCommit();

// Both in one line for --version, the log and analytics: "1.2.0 (commit 3f2a9c01de)" or "1.2.0".
std::string VersionText();

// The same as one word, for files that name the build that wrote them: "1.2.0+3f2a9c01de".
std::string BuildId();

}  // namespace eng
