#!/usr/bin/env bash
# Builds the fuzz target over the readers of the previous version's files with
# clang, AddressSanitizer and UBSan, and runs it on a copy of the checked-in
# corpus for FUZZ_SECONDS (default 600). Crashing inputs land in
# build/fuzz-migration/crashes; add them to tests/fuzz/migration/corpus.
# Needs: clang-14 libclang-rt-14-dev (plus scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-600}"
build=build/fuzz-migration
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOMEKARI_FUZZ=ON
cmake --build "$build" --target fuzz_migration_readers
root="$(pwd)"
mkdir -p "$build/corpus" "$build/crashes"
cp -n tests/fuzz/migration/corpus/* "$build/corpus/" 2>/dev/null || true
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
export QT_QPA_PLATFORM=offscreen
# Run inside the build folder: with -jobs the workers write their logs there.
cd "$build"
./tests/fuzz_migration_readers corpus "$root/tests/fuzz/migration/corpus" \
    -max_total_time="$seconds" -max_len=4096 -artifact_prefix=crashes/ "$@"
