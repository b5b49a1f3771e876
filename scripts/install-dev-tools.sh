#!/usr/bin/env bash
# Tools for developers beyond what building and testing need: clang with libFuzzer for
# tools/fuzz/run-fuzzers.sh. (scripts/test.sh --sanitize needs nothing beyond
# scripts/install-deps.sh: the compiler's own sanitizers.) Not used by CI's default run.
set -euo pipefail
PACKAGES=(clang libclang-rt-14-dev)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-dev-tools: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi
