#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
# Usage: fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]   (default 60 s, all targets)
# Corpora live in fuzz/corpus-NAME (seeded from fuzz/seeds/NAME when present);
# crashes are written to fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/install-deps.sh
command -v clang++ >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-dev; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIRE_BUILD_FUZZ=ON -DQUIRE_BUILD_TESTS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build build-fuzz --target "${targets[@]}"
mkdir -p fuzz/artifacts
status=0
for target in "${targets[@]}"; do
  corpus=fuzz/corpus-$target
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$target" ] && cp -n fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "== $target ($seconds s)"
  if ! build-fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix=fuzz/artifacts/"$target"- "$corpus" 2>&1 | tail -n 25; then
    status=1
  fi
done
exit $status
