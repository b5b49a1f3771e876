#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/) and runs each in turn, one job at a time,
# for SECONDS (default 600). Inputs that reach new code are merged into the small corpus under
# tools/fuzz/corpus/<target>/ (commit it); a crash or a broken property leaves its input in
# build-fuzz/findings/<target>/ and ends the script with an error.
#   tools/fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
# Needs clang and libFuzzer: scripts/install-dev-tools.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(fuzz_tsql fuzz_sqlvalue fuzz_confini fuzz_version fuzz_lotscan)
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVEZ_FUZZ=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}" >build-fuzz/build.log 2>&1 || { cat build-fuzz/build.log; exit 1; }

status=0
for t in "${targets[@]}"; do
  seed="tools/fuzz/corpus/$t"
  work="build-fuzz/corpus/$t"
  findings="build-fuzz/findings/$t"
  mkdir -p "$seed" "$work" "$findings"
  echo "== $t for ${seconds}s"
  # One process, one job: the machine is shared.
  if ! "build-fuzz/tools/fuzz/$t" "$work" "$seed" -max_total_time="$seconds" \
        -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" 2>&1 | tee "build-fuzz/$t.log" | grep -E '^(#[0-9]+ +DONE|==[0-9]+==|fuzz property|SUMMARY|stat::number_of_executed_units|artifact_prefix)'; then
    :
  fi
  if grep -qE 'ERROR: libFuzzer|ERROR: AddressSanitizer|runtime error|fuzz property broken|Test unit written' "build-fuzz/$t.log"; then
    echo "== $t: FINDING, see build-fuzz/$t.log and $findings/"
    status=1
  fi
  # The committed corpus stays small: the fewest inputs that reach what all of them reach.
  rm -rf "$work.min" && mkdir -p "$work.min"
  if "build-fuzz/tools/fuzz/$t" -merge=1 -artifact_prefix="$findings/" "$work.min" "$seed" "$work" >/dev/null 2>&1; then
    rm -rf "$seed" && mv "$work.min" "$seed"
  fi
done
exit $status
