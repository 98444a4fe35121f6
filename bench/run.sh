#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; every benchmark carries
# its baseline in the same program, so the figures compare within one run.
# Usage: bench/run.sh [FILTER]   (FILTER: a --benchmark_filter regex)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRE_BUILD_BENCH=ON -DQUIRE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench
for program in build-bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" ${1:+--benchmark_filter="$1"}
done
