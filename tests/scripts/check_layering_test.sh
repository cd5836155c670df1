#!/usr/bin/env bash
# The layering check rejects a fixture tree whose core includes the board and a folder outside the table, with
# one line per broken rule, and accepts this checkout.
set -u
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-layering"
expected='src/model/core/geometry.cpp: includes "model/board/placing.hpp": model/core may not include model/board
src/model/core/geometry.cpp: includes "presenter/context.hpp", which lies in no library of the layering table
check-layering: 2 include(s) break the layering table of docs/architecture.md'
output=$("$check" "$here/layering_fixture"); status=$?
if [ "$status" -ne 1 ] || [ "$output" != "$expected" ]; then
  printf 'fixture: exit %s, printed:\n%s\n' "$status" "$output"; exit 1
fi
output=$("$check" "$here/../.."); status=$?
if [ "$status" -ne 0 ]; then printf 'this checkout: exit %s, printed:\n%s\n' "$status" "$output"; exit 1; fi
echo "layering check: fixture rejected, checkout accepted"
