#!/usr/bin/env bash
# Runs the built test executables in shuffled order under several seeds, and
# (with --alone) every test of the chosen suites on its own, so that a test
# that passes only after, or only without, another one shows up.
#
#   scripts/shuffle.sh [--build DIR] [--from M] [--seeds N] [--alone] [suite ...]
#
# Suites are the names under DIR/tests (test_app, test_kit ...); none means
# all. Seeds run from M (1 unless given) to N (8 unless given); --seeds 0
# runs no shuffled order. Several suites run at once
# (SHUFFLE_JOBS, 4 unless set). Prints one line per suite and seed that
# fails, a table at the end, and exits non-zero when anything failed (the
# output of the runs is then kept and its folder named).
set -uo pipefail
cd "$(dirname "$0")/.."
build=build/test
first=1
seeds=8
alone=0
suites=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --from) first=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --alone) alone=1; shift ;;
    *) suites+=("$1"); shift ;;
  esac
done
if [ ${#suites[@]} -eq 0 ]; then
  for f in "$build"/tests/test_*; do
    [ -x "$f" ] && [ -f "$f" ] && suites+=("$(basename "$f")")
  done
fi
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
logs=$(mktemp -d)

# One suite under every seed; its failures go to $logs/<suite>.fail.
run_suite() {
  local suite=$1 exe="$build/tests/$1" bad=0 seed
  for seed in $(seq "$first" "$seeds"); do
    if ! "$exe" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$suite.$seed.log" 2>&1; then
      bad=$((bad + 1))
      echo "$suite seed $seed:" $(grep -E '^\[  FAILED  \] [A-Za-z_0-9]+\.' "$logs/$suite.$seed.log" | sed 's/^\[  FAILED  \] //; s/ .*//' | sort -u) >>"$logs/$suite.fail"
    fi
  done
  if [ "$alone" = 1 ]; then
    local name
    for name in $("$exe" --gtest_list_tests | awk '/^[^ ]/ { s = $1 } /^  / { print s $1 }'); do
      if ! "$exe" --gtest_filter="$name" >"$logs/$suite.alone.log" 2>&1; then
        bad=$((bad + 1))
        echo "$suite alone: $name" >>"$logs/$suite.fail"
      fi
    done
  fi
  echo "$bad" >"$logs/$suite.bad"
}

jobs=${SHUFFLE_JOBS:-4}
for suite in "${suites[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_suite "$suite" &
done
wait

status=0
printf '%-18s %s\n' suite "failed runs (seeds $first..$seeds$([ "$alone" = 1 ] && echo ', and each test alone'))"
for suite in "${suites[@]}"; do
  bad=$(cat "$logs/$suite.bad")
  printf '%-18s %s\n' "$suite" "$bad"
  if [ "$bad" != 0 ]; then
    status=1
    cat "$logs/$suite.fail"
  fi
done
if [ $status = 0 ]; then
  rm -rf "$logs"
else
  echo "the runs' output is kept in $logs"
fi
exit $status
