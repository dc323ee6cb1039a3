#!/usr/bin/env bash
# Every test that tests/commands.txt names for a command, as its sweep or
# inside the reason of a "reads nothing" or "writes nothing", exists in its
# suite's executable, is not disabled and, run once, neither skips nor fails:
# a renamed, removed, disabled or skipping test fails here, not silently.
# The named tests of a suite run in one process, the suites side by side.
#   check_commands.sh <commands.txt> <folder of the test executables>
set -euo pipefail
list=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A known filter
missing=0
while IFS= read -r token; do
  suite=${token%%:*}
  name=${token#*:}
  if [ -z "${known[$suite]+x}" ]; then
    if [ ! -x "$bin/$suite" ]; then
      echo "no such suite: $suite (for $token)"
      missing=1
      known[$suite]=""
      continue
    fi
    # The listing shows disabled tests under their DISABLED_ names.
    known[$suite]=$("$bin/$suite" --gtest_list_tests 2>/dev/null |
      awk '/^[^ ]/ {s=$1} /^  / {print s $1}')
  fi
  if [[ "$name" == *'*' ]]; then
    matches=$(awk -v p="${name%\*}" 'index($0, p) == 1' <<<"${known[$suite]}")
  else
    matches=$(grep -xF -- "$name" <<<"${known[$suite]}" || true)
  fi
  if [ -z "$matches" ]; then
    echo "no test named $token"
    missing=1
    continue
  fi
  if grep -q -e '^DISABLED_' -e '\.DISABLED_' <<<"$matches"; then
    echo "a disabled test is named: $token"
    missing=1
    continue
  fi
  filter[$suite]+="${filter[$suite]:+:}$name"
done < <(sed -e 's/#.*//' "$list" | awk -F'|' 'NF >= 3 {print $2; print $3}' |
  grep -oE 'test_[a-z_]+:[A-Za-z0-9_.]+\*?' | sed -e 's/\.$//' | sort -u || true)

# The named tests run once, each suite's in a few shares side by side; a
# test that skips or fails there claims a sweep that did not happen.
shards=${CHECK_COMMANDS_SHARDS:-4}
for suite in "${!filter[@]}"; do
  for ((i = 0; i < shards; ++i)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
      "$bin/$suite" --gtest_filter="${filter[$suite]}" >"$work/$suite.$i.log" 2>&1 &&
      echo 0 >"$work/$suite.$i.rc" || echo 1 >"$work/$suite.$i.rc" &
  done
done
wait
for suite in "${!filter[@]}"; do
  for ((i = 0; i < shards; ++i)); do
    log=$work/$suite.$i.log
    if [ "$(cat "$work/$suite.$i.rc")" != 0 ]; then
      echo "named tests of $suite did not pass:"
      grep -E '^\[  FAILED  \] [A-Za-z0-9_]+\.' "$log" | sort -u || tail -5 "$log"
      missing=1
    fi
    while IFS= read -r line; do
      echo "a named test skips in $suite: ${line#*] }"
      missing=1
    done < <(grep -E '^\[  SKIPPED \] [A-Za-z0-9_]+\.[A-Za-z0-9_]+' "$log" | sed -e 's/ ([0-9]* ms)$//' | sort -u)
  done
done
todo=$(sed -e 's/#.*//' "$list" | awk -F'|' 'NF >= 3 && ($2 ~ /(^| )todo( |$)/ || $3 ~ /(^| )todo( |$)/)' | wc -l)
if [ "$missing" -ne 0 ]; then
  exit 1
fi
echo "every test named in $(basename "$list") exists and passes; $todo commands still wait for their sweeps (todo)"
