#!/usr/bin/env bash
# Builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEKARI_BUILD_TESTS=OFF -DTOMEKARI_BUILD_BENCH=OFF
cmake --build build/release --target tomekari
exec build/release/src/tomekari "$@"
