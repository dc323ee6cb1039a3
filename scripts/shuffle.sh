#!/usr/bin/env bash
# Runs the built test executables in shuffled order under several seeds, and
# (with --alone) every test of the chosen suites on its own, so that a test
# that passes only after, or only without, another one shows up.
#
#   scripts/shuffle.sh [--build DIR] [--from M] [--seeds N | --only S,S,...]
#                      [--times K] [--alone] [suite ...]
#
# Suites are the names under DIR/tests (test_app, test_kit ...); none means
# all. Seeds run from M (1 unless given) to N (8 unless given); --seeds 0
# runs no shuffled order; --only names the seeds instead. --times runs every
# seed K times (1 unless given). Each run is a fresh user: a HOME of its own,
# empty. Several runs go at once (SHUFFLE_JOBS, 4 unless set), a long suite's
# seeds side by side. Prints one line per suite and seed that fails, a table
# at the end, and exits non-zero when anything failed (the output of the runs
# is then kept and its folder named).
set -uo pipefail
cd "$(dirname "$0")/.."
build=build/test
first=1
seeds=8
only=
times=1
alone=0
suites=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --from) first=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --times) times=$2; shift 2 ;;
    --alone) alone=1; shift ;;
    *) suites+=("$1"); shift ;;
  esac
done
if [ ${#suites[@]} -eq 0 ]; then
  for f in "$build"/tests/test_*; do
    [ -x "$f" ] && [ -f "$f" ] && suites+=("$(basename "$f")")
  done
fi
if [ -n "$only" ]; then
  seedList=$(echo "$only" | tr ',' ' ')
  seedWords="seeds $only"
else
  seedList=$(seq "$first" "$seeds")
  seedWords="seeds $first..$seeds"
fi
[ "$times" -gt 1 ] && seedWords="$seedWords, $times times"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
logs=$(mktemp -d)

# One shuffled run of a suite; a failure goes to $logs/<suite>.<seed>.<n>.fail.
run_seed() {
  local suite=$1 seed=$2 n=$3 log="$logs/$1.$2.$3.log"
  if ! HOME=$(mktemp -d -p "$logs") "$build/tests/$suite" --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1; then
    echo "$suite seed $seed:" $(grep -E '^\[  FAILED  \] [A-Za-z_0-9/]+\.' "$log" | sed 's/^\[  FAILED  \] //; s/ .*//' | sort -u) >"$logs/$suite.$seed.$n.fail"
  else
    rm -f "$log"
  fi
}

# Every test of a suite on its own; the failures go to $logs/<suite>.alone.fail.
run_alone() {
  local suite=$1 exe="$build/tests/$1" name
  for name in $("$exe" --gtest_list_tests | awk '/^[^ ]/ { s = $1 } /^  / { print s $1 }'); do
    if ! HOME=$(mktemp -d -p "$logs") "$exe" --gtest_filter="$name" >"$logs/$suite.alone.log" 2>&1; then
      echo "$suite alone: $name" >>"$logs/$suite.alone.fail"
    fi
  done
}

jobs=${SHUFFLE_JOBS:-4}
wait_turn() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
}
# The seeds round by round, so that every suite's first round ends first.
for n in $(seq "$times"); do
  for seed in $seedList; do
    for suite in "${suites[@]}"; do
      wait_turn
      run_seed "$suite" "$seed" "$n" &
    done
  done
done
if [ "$alone" = 1 ]; then
  for suite in "${suites[@]}"; do
    wait_turn
    run_alone "$suite" &
  done
fi
wait

status=0
printf '%-18s %s\n' suite "failed runs ($seedWords$([ "$alone" = 1 ] && echo ', and each test alone'))"
for suite in "${suites[@]}"; do
  fails=$(find "$logs" -maxdepth 1 -name "$suite.*.fail" | sort)
  bad=0
  for f in $fails; do
    case "$f" in
      *.alone.fail) bad=$((bad + $(wc -l <"$f"))) ;;
      *) bad=$((bad + 1)) ;;
    esac
  done
  printf '%-18s %s\n' "$suite" "$bad"
  if [ "$bad" != 0 ]; then
    status=1
    cat $fails
  fi
done
if [ $status = 0 ]; then
  rm -rf "$logs"
else
  echo "the runs' output is kept in $logs"
fi
exit $status
