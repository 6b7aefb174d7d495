#!/usr/bin/env bash
# run.sh -- builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers) into
# build-fuzz/ and runs each one from its seed corpus: shipped content plus the small files in fuzz/corpus/.
#
#   fuzz/run.sh                      every target for FPS_FUZZ_RUNS inputs (default 2000) on seed 1: ./test does this
#   fuzz/run.sh --time 600 scene     one target for ten minutes on a random seed, keeping what it finds
#   fuzz/run.sh --list
# Crashes are written to build-fuzz/findings/<target>/; the run exits non-zero on the first failing target.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${FPS_FUZZ_BUILD_DIR:-$root/build-fuzz}"
targets=(scene anim sound scenario recording settings names url)
seconds=0
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] && targets=("$@")

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; fuzz targets skipped"
  exit 0
fi
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DFPS_FUZZ=ON -DFPS_SANITIZE=ON \
    -DFPS_TESTS=OFF -DFPS_BENCH=OFF -DFPS_WERROR=OFF >/dev/null
fi
cmake --build "$dir" -j "${FPS_JOBS:-$(nproc)}" --target fuzz_targets

# Seeds from the shipped content: small files of each kind.
seeds() {
  case "$1" in
    scene) echo content/scenes/Splash.json content/templates/Tracer.json content/templates/BarrelBlast.json \
                tests/data/content/scenes/Arena.json ;;
    anim) echo content/anim/weapons/GrenadeThrow.json content/anim/weapons/Bow_aim.json \
               content/anim/TDMResultShow.json ;;
    sound) echo content/audio/ui_tap.json content/audio/wpn_bat_swing.json content/audio/wpn_bottle_throw.json ;;
    scenario) echo tests/data/scenarios/plain-pass.json tests/data/scenarios/plain-fail.json ;;
    *) ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  bin="$dir/fuzz/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz: no target $t (--list names them)" >&2; exit 2; }
  corpus="$dir/corpus/$t"
  findings="$dir/findings/$t"
  mkdir -p "$corpus" "$findings"
  for f in $(seeds "$t"); do cp "$root/$f" "$corpus/"; done
  [ -d "$root/fuzz/corpus/$t" ] && cp "$root/fuzz/corpus/$t/"* "$corpus/"
  if [ "$seconds" -gt 0 ]; then
    limit=(-max_total_time="$seconds")
  else
    limit=(-seed=1 -runs="${FPS_FUZZ_RUNS:-2000}")
  fi
  echo "== fuzz $t"
  if ! (cd "$findings" && ASAN_OPTIONS="detect_leaks=0" "$bin" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 "$corpus" 2>"$findings/log.txt"); then
    echo "fuzz: $t failed; see $findings/log.txt" >&2
    tail -40 "$findings/log.txt" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$findings/log.txt" | tail -1
  fi
done
exit $status
