#!/usr/bin/env bash
# Builds and runs the benchmark on a large synthetic book.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEKARI_BUILD_TESTS=OFF
cmake --build build/bench --target tomekari_bench
exec build/bench/bench/tomekari_bench "$@"
