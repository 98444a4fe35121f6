#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each in turn.
#
# Usage: fuzz/run.sh [SECONDS | --runs N] [TARGET...]
#   SECONDS   time per target (default 60)
#   --runs N  executions per target instead of a time
#   TARGET    fuzz_* names (default: every fuzz/fuzz_*.cpp)
#
# Each target starts from the kept corpus fuzz/corpus/TARGET and the seeds in
# fuzz/seeds/TARGET, works in build-fuzz/corpus/TARGET, and at the end merges
# what found new paths back into fuzz/corpus/TARGET (commit it). Crashes go to
# fuzz/artifacts/. Every run is logged in fuzz/runs.tsv: date, target,
# executions, seconds, result.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=
if [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
elif [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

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
[ -f fuzz/runs.tsv ] || printf 'date\ttarget\texecutions\tseconds\tresult\n' > fuzz/runs.tsv
status=0
for target in "${targets[@]}"; do
  kept=fuzz/corpus/$target
  work=build-fuzz/corpus/$target
  mkdir -p "$kept" "$work"
  cp -n "$kept"/* "$work"/ 2>/dev/null || true
  [ -d "fuzz/seeds/$target" ] && cp -n fuzz/seeds/"$target"/* "$work"/ 2>/dev/null || true
  if [ -n "$runs" ]; then limit=(-runs="$runs"); echo "== $target ($runs executions)"
  else limit=(-max_total_time="$seconds"); echo "== $target ($seconds s)"; fi

  log=build-fuzz/$target.log
  start=$(date +%s)
  result=ok
  # The first folder receives what is new, so the working copy comes first.
  if ! build-fuzz/"$target" "${limit[@]}" -print_final_stats=1 -rss_limit_mb=4096 -timeout=10 \
       -artifact_prefix=fuzz/artifacts/"$target"- "$work" >"$log" 2>&1; then
    result=finding
    status=1
  fi
  tail -n 25 "$log"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%F)" "$target" "${executions:-0}" "$(( $(date +%s) - start ))" \
    "$result" >> fuzz/runs.tsv

  # Keep only what adds coverage to the kept corpus.
  build-fuzz/"$target" -merge=1 "$kept" "$work" >/dev/null 2>&1 || true
done

echo "Executions per target so far (fuzz/runs.tsv):"
awk -F'\t' 'NR > 1 { runs[$2] += $3; if ($5 == "finding") bad[$2]++ }
  END { for (t in runs) printf "  %-28s %12d%s\n", t, runs[t], (t in bad ? "  (findings)" : "") }' fuzz/runs.tsv | sort
exit $status
