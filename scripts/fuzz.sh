#!/usr/bin/env bash
# Fuzzes the CSV readers (household file, card statement in UTF-8 and CP932,
# the older importer's lines) and the readers of the previous version's files
# with libFuzzer, each target for a bounded time from its seed corpus
# (tests/fuzz/corpus, tests/fuzz/migration/corpus). Needs clang 14 and its runtime
# libraries; installs them when they are missing. Builds in build/fuzz.
# FUZZ_SECONDS sets the time per target (default 60); further arguments go to
# every target. A crash input is written to build/fuzz/crashes: copy it into
# the target's corpus folder so that test_io (or test_migration) replays it
# from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
need=()
command -v clang++-14 >/dev/null || need+=(clang-14)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if ((${#need[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
    -DTOMEKARI_BUILD_TESTS=OFF -DTOMEKARI_BUILD_BENCH=OFF -DTOMEKARI_FUZZ=ON
targets=(household card_utf8 card_cp932 old_import)
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}" fuzz_migration_readers
mkdir -p build/fuzz/crashes
for t in "${targets[@]}"; do
    work="build/fuzz/corpus/$t"
    mkdir -p "$work"
    echo "== fuzz_$t for ${FUZZ_SECONDS:-60} s"
    # New inputs go to the work folder; the checked-in seeds stay as they are.
    QT_QPA_PLATFORM=offscreen "build/fuzz/tests/fuzz/fuzz_$t" "$work" "tests/fuzz/corpus/$t" \
        -max_total_time="${FUZZ_SECONDS:-60}" -max_len=65536 -timeout=20 \
        -artifact_prefix="build/fuzz/crashes/$t-" "$@"
done
work="build/fuzz/corpus/migration"
mkdir -p "$work"
echo "== fuzz_migration_readers for ${FUZZ_SECONDS:-60} s"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_QPA_PLATFORM=offscreen \
    build/fuzz/tests/fuzz/fuzz_migration_readers "$work" tests/fuzz/migration/corpus \
    -max_total_time="${FUZZ_SECONDS:-60}" -max_len=4096 -timeout=20 \
    -artifact_prefix="build/fuzz/crashes/migration-" "$@"
