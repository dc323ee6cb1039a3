#!/usr/bin/env bash
# Builds and runs every benchmark on a large synthetic book: the posting core
# (sums, balances, item totals, due check, batch insert, the sub-unit switch),
# the day page (moving a day or a month with the page and the balance panel
# redrawn) and the windows that have a time budget of their own.
# TOMEKARI_BENCH_YEARS makes a smaller book; TOMEKARI_BENCH_DIR keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEKARI_BUILD_TESTS=OFF
cmake --build build/bench
for b in build/bench/bench/tomekari_*bench; do
    "$b" "$@"
done
