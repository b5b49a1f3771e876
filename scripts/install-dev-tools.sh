#!/usr/bin/env bash
# Tools for developers beyond what building and testing need: clang with libFuzzer for
# tools/fuzz/run-fuzzers.sh. (scripts/test.sh --sanitize needs nothing beyond
# scripts/install-deps.sh: the compiler's own sanitizers.) Not used by CI's default run.
set -euo pipefail
. "$(dirname "$0")/apt-missing.sh"
PACKAGES=(clang libclang-rt-14-dev)
install_missing install-dev-tools "${PACKAGES[@]}"
