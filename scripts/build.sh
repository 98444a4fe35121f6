#!/usr/bin/env bash
# Configures and builds Quire into build/ (Release with debug info).
# With --sanitize first: into build-sanitize/, every target built with
# AddressSanitizer and UndefinedBehaviorSanitizer (QUIRE_SANITIZE).
# Any further arguments go to `cmake --build`.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-sanitize
  options+=(-DQUIRE_SANITIZE=ON)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" "$@"
