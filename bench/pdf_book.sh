#!/usr/bin/env bash
# quirectl pdf of the whole sample book (its contents tree, one PDF with
# bookmarks) against the same pages printed one quirectl pdf per page, the
# way a script without the command would have to: both in the same run.
# Usage: bench/pdf_book.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRE_BUILD_BENCH=ON -DQUIRE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target quirectl sample_archive >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
archive=build-bench/interface.dat
# The pages of the tree, in tree order, each once.
mapfile -t pages < <(build-bench/quirectl tree sample/manual/tree.txt |
  python3 -c '
import json, sys
seen = []
def walk(nodes):
    for node in nodes:
        link = node.get("link", "").split("#")[0]
        if link and link not in seen: seen.append(link)
        walk(node.get("children", []))
data = json.load(sys.stdin)
walk(data if isinstance(data, list) else data.get("nodes", []))
print("\n".join(seen))')
[ ${#pages[@]} -gt 10 ] || { echo "the tree gave ${#pages[@]} pages" >&2; exit 1; }

now() { date +%s%N; }
book=() single=()
for _ in $(seq "$runs"); do
  start=$(now)
  build-bench/quirectl pdf "$archive" -o "$work/book.pdf" --tree tree.txt 2>/dev/null
  book+=("$(( $(now) - start ))")
  start=$(now)
  for i in "${!pages[@]}"; do
    build-bench/quirectl pdf "$archive" -o "$work/page$i.pdf" --page "${pages[$i]}" 2>/dev/null
  done
  single+=("$(( $(now) - start ))")
done
python3 - "${#pages[@]}" "${book[*]}" "${single[*]}" <<'PY'
import statistics, sys
pages = int(sys.argv[1])
book = [int(x) / 1e9 for x in sys.argv[2].split()]
single = [int(x) / 1e9 for x in sys.argv[3].split()]
b, s = statistics.median(book), statistics.median(single)
print(f"{pages} pages of the sample's tree")
print(f"quirectl pdf --tree (one PDF):      median {b*1000:.0f} ms over {len(book)} runs")
print(f"quirectl pdf --page, page by page:  median {s*1000:.0f} ms over {len(single)} runs")
print(f"book / page by page = {b/s:.2f}")
PY
