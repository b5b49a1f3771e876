#!/usr/bin/env bash
# Installs what the terminal needs, builds it and starts it on the embedded database with
# the demo plant (created on first start in build/demo-data). Extra arguments are passed
# to the terminal, e.g. --sql-trace build/demo-data/trace.sql
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
mkdir -p build/demo-data
exec ./build/rovez_talo --data-dir build/demo-data --demo --windowed "$@"
