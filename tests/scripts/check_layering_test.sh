#!/usr/bin/env bash
# The layering check rejects a fixture tree whose core includes the board and a folder outside the table, and whose
# presenter state includes a screen: the table allows it, the layers do not, so both the row and the include are
# rejected, with one line per broken rule. It accepts this checkout.
set -u
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-layering"
expected='docs/architecture.md: presenter/state may include presenter/screens/board, which the tree places above it (layer presenter/screens above presenter/state)
src/model/core/geometry.cpp: includes "model/board/placing.hpp": model/core may not include model/board
src/model/core/geometry.cpp: includes "presenter/context.hpp", which lies in no library of the layering table
src/presenter/state/presenter_context.hpp: includes "presenter/screens/board/board_ui.hpp": presenter/screens/board lies in layer presenter/screens, which the tree places above presenter/state
check-layering: 4 include(s) or row(s) break the layering rules of docs/architecture.md'
output=$("$check" "$here/layering_fixture"); status=$?
if [ "$status" -ne 1 ] || [ "$output" != "$expected" ]; then
  printf 'fixture: exit %s, printed:\n%s\n' "$status" "$output"; exit 1
fi
output=$("$check" "$here/../.."); status=$?
if [ "$status" -ne 0 ]; then printf 'this checkout: exit %s, printed:\n%s\n' "$status" "$output"; exit 1; fi
echo "layering check: fixture rejected, checkout accepted"
