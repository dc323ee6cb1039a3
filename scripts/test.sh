#!/usr/bin/env bash
# Builds everything (application, tests, benchmark) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test
cd build/test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
# The date code must not depend on the local time zone.
QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin ctest --output-on-failure -R 'test_(platform|core)$'
