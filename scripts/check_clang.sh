#!/usr/bin/env bash
# Builds the whole tree with clang and warnings as errors, in build-clang/ (BUILD_DIR moves it),
# so a packager's build with another compiler than the usual one stays warning-free. Installs
# clang when it is missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" >/dev/null
if ! command -v clang++ >/dev/null; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang </dev/null
fi
build_dir=${BUILD_DIR:-$root/build-clang}
if [[ ! -f "$build_dir/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDRELL_WERROR=ON
fi
cmake --build "$build_dir" "$@"
echo "clang $(clang++ -dumpversion): the tree builds without warnings"
