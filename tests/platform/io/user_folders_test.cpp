/*
 * Checks which folders the cache, state and pictures lookups return for different desktop
 * settings. Each table row gets its own home folder on disk, then its environment variables and
 * data path, and only then are the lookups made. The variables are scoped to one pass of the loop,
 * while the data path is set anew on each pass.
 */
#include "platform/io/user_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/io/data_folder.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace eng::test {
namespace {

using UserFolders = TempDataFolder;

TEST_F(UserFolders, CachesLogsAndPicturesGoWhereTheDesktopKeepsThem) {
  // Names are folders under the test's own folder; "home" is $HOME. nullptr leaves a variable
  // unset and writes no user-dirs file.
  struct Case {
    const char* name;
    bool dataDirChosen;
    const char* cacheVar;
    const char* stateVar;
    const char* picturesLine;  // the XDG_PICTURES_DIR line of ~/.config/user-dirs.dirs
    // The three expected folders are relative to the case's own folder, except those starting with
    // "photos", which sit directly under the test's folder.
    const char* cache;
    const char* state;
    const char* pictures;
  };
  const std::string abs = (folder_ / "photos").string();
  // The table keeps only a pointer into this string, so it has to outlive the cases.
  const std::string absLine = "XDG_PICTURES_DIR=\"" + abs + "\"";
  const Case cases[] = {
      {"defaults", false, nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "home/.cache/vandrell",
       "home/.local/state/vandrell", "home/Bilder/Vandrell"},
      {"xdg variables", false, "xc", "xs", absLine.c_str(), "xc/vandrell", "xs/vandrell", "photos/Vandrell"},
      {"relative variables are ignored", false, "relative", "relative", nullptr, "home/.cache/vandrell",
       "home/.local/state/vandrell", "home/.local/share/vandrell/pictures"},
      {"a disabled pictures entry names the home", false, nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/\"",
       "home/.cache/vandrell", "home/.local/state/vandrell", "home/.local/share/vandrell/pictures"},
      {"a chosen data folder keeps everything", true, "xc", "xs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
       "data/cache", "data/logs", "data/pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path home = folder_ / c.name / "home";
    auto path = [&](const char* name) { return folder_ / c.name / name; };
    std::filesystem::create_directories(home / ".config");
    if (c.picturesLine) {
      std::ofstream(home / ".config" / "user-dirs.dirs")
          << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" << c.picturesLine << "\n";
    }
    // The case's name decides this: a name containing "relative" passes its variables on
    // unchanged. Otherwise "xc" becomes an absolute path inside the case's folder, which is why
    // the second row expects xc/vandrell there.
    const bool relative = c.cacheVar && std::string(c.name).find("relative") != std::string::npos;
    const std::string cacheVar = !c.cacheVar ? "" : relative ? c.cacheVar : path(c.cacheVar).string();
    const std::string stateVar = !c.stateVar ? "" : relative ? c.stateVar : path(c.stateVar).string();
    ScopedEnv homeEnv("HOME", home.c_str());
    // Clearing this and the next two variables keeps the machine's own settings out, so data and
    // config are looked up under the test's home.
    ScopedEnv dataEnv("VANDRELL_DATA_DIR", nullptr);
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", c.cacheVar ? cacheVar.c_str() : nullptr);
    ScopedEnv state("XDG_STATE_HOME", c.stateVar ? stateVar.c_str() : nullptr);
    // The pictures case with an absolute line points outside the case's folder.
    auto expected = [&](const char* name) {
      return std::string(name).rfind("photos", 0) == 0 ? folder_ / name : path(name);
    };
    // An empty path stands for no choice, as the next check confirms. Setting it on each pass
    // keeps one row's choice from leaking into the next.
    SetPersistentDataPath(c.dataDirChosen ? path("data") : std::filesystem::path());
    EXPECT_EQ(PersistentDataPathChosen(), c.dataDirChosen);
    EXPECT_EQ(CacheFolder(), expected(c.cache));
    EXPECT_EQ(StateFolder(), expected(c.state));
    EXPECT_EQ(PicturesFolder(), expected(c.pictures));
    EXPECT_TRUE(std::filesystem::is_directory(PicturesFolder())) << "made on first use";
  }
}

}  // namespace
}  // namespace eng::test
