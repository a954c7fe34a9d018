#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt that are missing, then configures the
# build tree. Safe to run again: it does nothing that is already done.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

"$here/install_packages.sh" "$here/packages.txt"

build_type=${BUILD_TYPE:-Release}
build_dir=${BUILD_DIR:-$root/build}
extra=()
[[ -n "${SANITIZE:-}" ]] && extra+=(-DVANDRELL_SANITIZE=ON)
# WERROR=1 (the test command sets it) turns our warnings into errors, also in a build folder
# configured before without it.
[[ -n "${WERROR:-}" ]] && extra+=(-DVANDRELL_WERROR=ON)
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}"
elif [[ -n "${WERROR:-}" ]] && ! grep -q '^VANDRELL_WERROR:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  cmake -S "$root" -B "$build_dir" -DVANDRELL_WERROR=ON
fi
