#!/usr/bin/env bash
# Start-up time: from process start to the sample manual's main menu painted
# (the viewer with a script that waits until idle and quits), against
# bare_window, a Qt process that quits after painting one empty window.
# Both run offscreen, one after the other, in the same hyperfine run.
# Usage: bench/startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"
if ! command -v hyperfine >/dev/null; then
  apt-get install -y hyperfine >/dev/null 2>&1 || { echo "hyperfine is needed: apt-get install hyperfine" >&2; exit 1; }
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRE_BUILD_BENCH=ON -DQUIRE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target quire bare_window sample_archive -j2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'wait idle\nquit\n' > "$work/first-paint.txt"
export QT_QPA_PLATFORM=offscreen
export QUIRE_SETTINGS="$work/settings.ini"
# A guard name of its own, so a viewer the user has open does not end these runs at once.
export QUIRE_INSTANCE_SUFFIX="-bench-$$"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A viewer of this user already running would make every start end at once:
# check that a start really builds the main menu before timing it.
printf 'wait idle\ndump %s\nquit\n' "$work/check.json" > "$work/check.txt"
build-bench/quire --archive build-bench/interface.dat --script "$work/check.txt"
[ -s "$work/check.json" ] || { echo "the viewer did not run its script (is another viewer open?)" >&2; exit 1; }

hyperfine --warmup 3 --runs "$runs" --export-json "$work/startup.json" \
  -n bare_window "build-bench/bare_window" \
  -n quire "build-bench/quire --archive build-bench/interface.dat --script $work/first-paint.txt"

python3 - "$work/startup.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
ratio = results["quire"] / results["bare_window"]
print(f"quire / bare_window = {ratio:.2f} (target: at most 3)")
PY
