#!/usr/bin/env bash
# Every test that tests/commands.txt names as a command's sweep exists in its
# suite's executable: a renamed or removed sweep fails here, not silently.
#   check_commands.sh <commands.txt> <folder of the test executables>
set -euo pipefail
list=$1
bin=$2
declare -A known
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
    known[$suite]=$("$bin/$suite" --gtest_list_tests 2>/dev/null |
      awk '/^[^ ]/ {s=$1} /^  / {print s $1}')
  fi
  if [[ "$name" == *'*' ]]; then
    prefix=${name%\*}
    grep -qF -- "$prefix" <<<"${known[$suite]}" || { echo "no test named $token"; missing=1; }
  else
    grep -qxF -- "$name" <<<"${known[$suite]}" || { echo "no test named $token"; missing=1; }
  fi
done < <(sed -e 's/#.*//' "$list" | awk -F'|' 'NF >= 3 {print $2; print $3}' |
  grep -v -e 'reads nothing' -e 'writes nothing' | tr ' ' '\n' | grep ':' || true)
if [ "$missing" -ne 0 ]; then
  exit 1
fi
echo "every sweep named in $(basename "$list") exists"
