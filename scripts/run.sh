#!/usr/bin/env bash
# Installs what is missing, builds, and opens the bundled sample manual in
# the viewer. Without a display the main window is drawn offscreen and saved
# as a picture instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The viewer opens build/interface.dat, the archive beside it.
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/quire
fi
png=build/main-window.png
QT_QPA_PLATFORM=offscreen build/quire --screenshot "$png"
echo "No display: the main window was drawn offscreen into $png"
