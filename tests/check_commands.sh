#!/usr/bin/env bash
# Every test that tests/commands.txt names for a command, as its sweep or
# inside the reason of a "reads nothing" or "writes nothing", exists in its
# suite's executable, is not disabled and, run once, neither skips nor fails:
# a renamed, removed, disabled or skipping test fails here, not silently; and
# every "writes nothing" names its test.
# The named tests of a suite run in one process, the suites side by side.
# Where CTest has just run a suite, its results (GoogleTest's XML, one file
# a share, in the results folder) are read instead of running it again.
#   check_commands.sh <commands.txt> <folder of the test executables> [results folder]
set -euo pipefail
list=$1
bin=$2
results=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A known filter names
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
  names[$suite]+="${names[$suite]:+ }$name"
done < <(sed -e 's/#.*//' "$list" | awk -F'|' 'NF >= 3 {print $2; print $3}' |
  grep -oE 'test_[a-z_]+:[A-Za-z0-9_.]+\*?' | sed -e 's/\.$//' | sort -u || true)

# The results a suite left, when every share of it left them after its
# executable was built: one line a test, "Suite.Name result", the result
# "failed" where a failure was recorded.
fresh() {
  local suite=$1 f any=0
  [ -n "$results" ] || return 1
  for f in "$results/$suite.xml" "$results/${suite}"_[0-9]*.xml; do
    [ -e "$f" ] || continue
    [ "$f" -nt "$bin/$suite" ] || return 1
    any=1
  done
  [ "$any" = 1 ]
}
parsed() {
  local files=() f
  for f in "$results/$1.xml" "$results/$1"_[0-9]*.xml; do
    [ -e "$f" ] && files+=("$f")
  done
  awk '
    /<testcase / {
      n = $0; sub(/.* name="/, "", n); sub(/".*/, "", n)
      c = $0; sub(/.* classname="/, "", c); sub(/".*/, "", c)
      r = $0; sub(/.* result="/, "", r); sub(/".*/, "", r)
      if ($0 !~ /result="/) r = "notrun"
      key = c "." n; res[key] = r; open = ($0 !~ /\/>[[:space:]]*$/) ? key : ""
      next
    }
    /<failure/ { if (open != "") res[open] = "failed" }
    /<\/testcase>/ { open = "" }
    END { for (k in res) print k, res[k] }' "${files[@]}"
}
declare -A ran
for suite in "${!names[@]}"; do
  fresh "$suite" || continue
  ran[$suite]=1
  outcome=$(parsed "$suite")
  for name in ${names[$suite]}; do
    if [[ "$name" == *'*' ]]; then
      got=$(awk -v p="${name%\*}" 'index($1, p) == 1' <<<"$outcome")
    else
      got=$(awk -v n="$name" '$1 == n' <<<"$outcome")
    fi
    if [ -z "$got" ]; then
      echo "a named test did not run in $suite: $name"
      missing=1
    fi
    [ -n "$got" ] || continue
    while read -r test result; do
      case $result in
        completed) ;;
        skipped) echo "a named test skips in $suite: $test"; missing=1 ;;
        failed) echo "a named test of $suite did not pass: $test"; missing=1 ;;
        *) echo "a named test did not run in $suite: $test ($result)"; missing=1 ;;
      esac
    done <<<"$got"
  done
done

# The other suites' named tests run once, each suite's in a few shares side
# by side; a test that skips or fails there claims a sweep that did not
# happen.
shards=${CHECK_COMMANDS_SHARDS:-4}
for suite in "${!filter[@]}"; do
  [ -z "${ran[$suite]+x}" ] || continue
  for ((i = 0; i < shards; ++i)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
      "$bin/$suite" --gtest_filter="${filter[$suite]}" >"$work/$suite.$i.log" 2>&1 &&
      echo 0 >"$work/$suite.$i.rc" || echo 1 >"$work/$suite.$i.rc" &
  done
done
wait
for suite in "${!filter[@]}"; do
  [ -z "${ran[$suite]+x}" ] || continue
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
# A claim that a command writes nothing, or that what it changes is kept in
# memory until the logout stores it, is a claim a test makes: one that gives
# the command with every write armed and compares the files. A line that
# makes it naming no test fails.
while IFS= read -r command; do
  echo "says it writes nothing but names no test that tries it: $command"
  missing=1
done < <(sed -e 's/#.*//' "$list" |
  awk -F'|' 'NF >= 3 && $3 ~ /^[[:space:]]*(writes nothing|stored at the logout):/ && $3 !~ /test_[a-z_]+:[A-Za-z0-9_]+\.[A-Za-z0-9_]+/ {
    c = $1; gsub(/^[[:space:]]+|[[:space:]]+$/, "", c); print c }')
todo=$(sed -e 's/#.*//' "$list" | awk -F'|' 'NF >= 3 && ($2 ~ /(^| )todo( |$)/ || $3 ~ /(^| )todo( |$)/)' | wc -l)
if [ "$missing" -ne 0 ]; then
  exit 1
fi
echo "every test named in $(basename "$list") exists and passes; $todo commands still wait for their sweeps (todo)"
