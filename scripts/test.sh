#!/usr/bin/env bash
# Builds everything (application, tests, benchmark) and runs every test; then
# builds the libraries with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the tests of the lower layers under them.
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

# Sanitizer build: the platform, storage and posting core under their tests.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOMEKARI_SANITIZE=ON \
  -DTOMEKARI_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/sanitize --target test_platform test_storage test_core
(
  cd build/sanitize
  UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "$(nproc)" -R 'test_(platform|storage|core)$'
)
