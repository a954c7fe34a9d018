#include "platform/io/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/io/content_folder.h"
#include "platform/io/data_reader.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace eng::test {
namespace {

using DataFolder = TempDataFolder;

TEST_F(DataFolder, ExplicitThenEnvironmentThenXdgThenHome) {
  // nullptr leaves a variable unset, "" sets it empty (which counts as unset); other names are
  // folders under the test's own folder.
  struct Case {
    const char* explicitDir;
    const char* dataDirVar;
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"explicit", "env", "xdg", "explicit"},
      {nullptr, "env", "xdg", "env"},
      {nullptr, nullptr, "xdg", "xdg/vandrell"},
      {nullptr, "", "xdg", "xdg/vandrell"},
      {nullptr, nullptr, nullptr, "home/.local/share/vandrell"},
      {nullptr, nullptr, "", "home/.local/share/vandrell"},
  };
  auto inFolder = [&](const char* name) -> std::string {
    return *name == '\0' ? std::string() : (folder_ / name).string();
  };
  for (const Case& c : cases) {
    const std::string dataDir = c.dataDirVar != nullptr ? inFolder(c.dataDirVar) : "";
    const std::string xdg = c.xdg != nullptr ? inFolder(c.xdg) : "";
    ScopedEnv dataDirEnv("VANDRELL_DATA_DIR", c.dataDirVar != nullptr ? dataDir.c_str() : nullptr);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg != nullptr ? xdg.c_str() : nullptr);
    ScopedEnv homeEnv("HOME", inFolder("home").c_str());
    SetPersistentDataPath(c.explicitDir != nullptr ? folder_ / c.explicitDir
                                                   : std::filesystem::path());

    const std::filesystem::path chosen = PersistentDataPath();
    EXPECT_EQ(chosen, folder_ / c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(chosen)) << "the folder is created on first use";
  }
}

TEST(ContentFolder, FoundBesideTheProgramUnlessAnOptionOrTheEnvironmentSaysElse) {
  ScopedEnv none("VANDRELL_CONTENT_DIR", nullptr);
  SetContentFolder({});
  const std::filesystem::path found = ContentFolder();
  EXPECT_TRUE(IsContentFolder(found)) << found;
  EXPECT_EQ(found.filename(), "data");
  {
    TempFolder temp;
    const std::filesystem::path elsewhere = temp / "content";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "session.json") << "{}";
    ScopedEnv env("VANDRELL_CONTENT_DIR", elsewhere.c_str());
    EXPECT_EQ(ContentFolder(), elsewhere);
    SetContentFolder("/explicit/content");
    EXPECT_EQ(ContentFolder(), "/explicit/content");
    SetContentFolder({});
  }
  {
    // A variable pointing at no content is refused, not handed on to fail at the first file.
    ScopedEnv env("VANDRELL_CONTENT_DIR", "/elsewhere/content");
    EXPECT_THROW(ContentFolder(), DataError);
  }
  EXPECT_EQ(ContentFolder(), found);
  EXPECT_FALSE(IsContentFolder(found / "maps"));
}

}  // namespace
}  // namespace eng::test
