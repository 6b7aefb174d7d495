#!/usr/bin/env bash
# build.sh -- configures and builds the project into build/ (or $FPS_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${FPS_BUILD_DIR:-$root/build}"
type="${FPS_BUILD_TYPE:-RelWithDebInfo}"
jobs="${FPS_JOBS:-$(nproc)}"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
elif [ $# -gt 0 ]; then
  cmake -S "$root" -B "$dir" "$@" >/dev/null
fi
cmake --build "$dir" -j "$jobs"
