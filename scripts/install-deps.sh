#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the sample run need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

# libasan8 and libubsan1 are the runtimes of `scripts/test.sh --sanitize`
# (g++ brings them too; named so the need is plain); poppler-utils gives
# pdftotext and pdfinfo, which read back what the print tests print, and
# pdftohtml, which lists a PDF's outline; qpdf checks a PDF's structure
# strictly (poppler mends a broken cross-reference table without a word);
# cups, cups-client and cups-pdf give the print test a real default printer
# (a private server with a PDF queue, scripts/with-private-cups.sh).
packages=(cmake g++ ninja-build pkg-config libgtest-dev libbenchmark-dev qt6-base-dev libasan8 libubsan1
  poppler-utils qpdf cups cups-client cups-pdf)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
