// Writes the game's icon into an icon theme folder: icon_writer THEME_DIR NAME SIZE...
// gives THEME_DIR/<SIZE>x<SIZE>/apps/NAME.png for each size. Run by the build, not shipped.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/front_end.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: icon_writer THEME_DIR NAME SIZE...\n", stderr);
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (std::string(argv[2]) + ".png");
    if (!eng::Png::Write(file.string(), eng::DrawAppIcon(size))) {
      std::fprintf(stderr, "icon_writer: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
