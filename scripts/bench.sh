#!/usr/bin/env bash
# Builds and runs the benchmarks on a large synthetic book: the posting core
# (sums, balances, item totals, due check, batch insert) and the day page
# (moving a day or a month with the page and the balance panel redrawn).
# TOMEKARI_BENCH_YEARS makes a smaller book; TOMEKARI_BENCH_DIR keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEKARI_BUILD_TESTS=OFF
cmake --build build/bench --target tomekari_bench tomekari_nav_bench tomekari_payments_bench
build/bench/bench/tomekari_bench "$@"
build/bench/bench/tomekari_nav_bench "$@"
build/bench/bench/tomekari_payments_bench "$@"
