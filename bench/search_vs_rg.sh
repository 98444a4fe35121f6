#!/usr/bin/env bash
# Times ripgrep over the generated book's pages as loose files against the
# in-memory index's query of bench_search, for the same two words (one page
# holds the first, none the second).
# Usage: bench/search_vs_rg.sh [BENCH_BINARY]
# The pages are Windows-1251; rg is told so (-E windows-1251) and then folds
# Cyrillic case as the index does.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build-bench/bench_search}
[ -x "$bench" ] || { echo "build $bench first (bench/run.sh)" >&2; exit 1; }
command -v rg >/dev/null || { apt-get install -y ripgrep >/dev/null; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --dump "$dir/pages"

for word in зюйдвестка щупальцеобразный; do
  echo "== rg -i -F -l -E windows-1251 '$word', $(ls "$dir/pages" | wc -l) files: $(rg -i -F -l -E windows-1251 "$word" "$dir/pages" | wc -l) listed"
  if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --ignore-failure "rg -i -F -l -E windows-1251 '$word' '$dir/pages'"
  else
    for run in 1 2 3 4 5; do
      start=$(date +%s.%N)
      rg -i -F -l -E windows-1251 "$word" "$dir/pages" >/dev/null || true
      end=$(date +%s.%N)
      echo "run $run: $(echo "($end - $start) * 1000" | bc -l | cut -c1-7) ms"
    done
  fi
done
echo "== the index, same words"
"$bench" --benchmark_filter='BM_Query'
