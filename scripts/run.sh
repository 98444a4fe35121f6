#!/usr/bin/env bash
# Installs what is missing, builds, and shows the bundled sample manual:
# the archive's directory and the text of its start page.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
archive=build/interface.dat
echo "== Members of $archive"
build/quirectl ls "$archive"
echo
echo "== Text tokens of the start page (index.htm)"
build/quirectl cat "$archive" index.htm > build/index.htm
build/quirectl tokens build/index.htm | grep "\"event\":\"text\""
