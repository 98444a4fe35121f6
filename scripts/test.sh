#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# Usage: scripts/test.sh [--sanitize]
#   --sanitize  the same suite built into build-sanitize/ with AddressSanitizer
#               and UndefinedBehaviorSanitizer; any memory error, undefined
#               behaviour or leak, in a test or in a quire or quirectl it
#               starts, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") sanitize=0 ;;
  --sanitize) sanitize=1 ;;
  *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
if [ $sanitize -eq 0 ]; then
  bash scripts/build.sh
  ctest --test-dir build --output-on-failure -j2
  exit 0
fi

# The build lists each suite's tests by running it, so the sanitizer settings
# hold from the build on; the quire and quirectl a test starts inherit them.
# Reports go to files, printed at the end, and any report fails the run:
# a test does not always look at how a quire it started ended.
reports=$PWD/build-sanitize/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
status=0
bash scripts/build.sh --sanitize
ctest --test-dir build-sanitize --output-on-failure -j2 || status=$?
if compgen -G "$reports/*" >/dev/null; then
  for report in "$reports"/*; do
    echo "== $report"
    cat "$report"
  done
  echo "Sanitizer reports: $(ls "$reports" | wc -l) (above)" >&2
  status=1
fi
exit $status
