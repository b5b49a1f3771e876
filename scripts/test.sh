#!/usr/bin/env bash
# Installs what the terminal needs, builds it and runs every test (offscreen).
#   scripts/test.sh              the normal build in build/ (what CI runs)
#   scripts/test.sh --sanitize   every program and test built with AddressSanitizer,
#                                LeakSanitizer and UndefinedBehaviorSanitizer in
#                                build-sanitize/; any report fails the test that caused it
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh
if [ "$sanitize" -eq 0 ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j2
  cd build
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 900
else
  # Benchmarks are left out: they measure, they do not test.
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVEZ_SANITIZE=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  cmake --build build-sanitize -j2
  supp="$PWD/tools/sanitizer"
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
  cd build-sanitize
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 2400
fi
