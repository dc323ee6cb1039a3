#!/usr/bin/env bash
# Builds everything (application, tests, benchmark) and runs every test; then
# builds everything but the benchmark with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test under them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build/test
(
  cd build/test
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
  # The date code must not depend on the local time zone.
  QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin ctest --output-on-failure -R 'test_(platform|core)$'
)

# Sanitizer build: every library and every suite again with AddressSanitizer
# and UndefinedBehaviorSanitizer (any undefined behaviour or leak of our own
# fails the suite; tests/lsan.supp names the system libraries whose leaks are
# not ours). No benchmark here: it runs only on request.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOMEKARI_SANITIZE=ON \
  -DTOMEKARI_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/sanitize
(
  cd build/sanitize
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
)
