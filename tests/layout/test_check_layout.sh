#!/usr/bin/env bash
# Feeds tools/check-layout.sh a small fake source tree holding every include
# form that crosses a floor and every form that keeps it, and checks that it
# reports exactly the crossing ones; then that the same tree without them passes.
set -uo pipefail
script=${1:-"$(dirname "$0")/../../tools/check-layout.sh"}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

for h in core/shell/turn.h core/shell/pauses.h core/shell/sounds.h core/ai/movement.h core/game/game.h \
    core/rules/ship.h app/screens/helm.h app/shell/menu.h app/display/map.h app/builders/ship_builder.h \
    app/kit/widgets.h app/services/pacer.h; do
    mkdir -p "$tree/src/${h%/*}"
    : >"$tree/src/$h"
done

expected=()
# line FILE TEXT: appends TEXT to FILE (under src/); returns its place as file:line.
line() {
    local file=src/$1
    printf '%s\n' "$2" >>"$tree/$file"
    place="$file:$(wc -l <"$tree/$file")"
}
bad() { line "$@"; expected+=("$place"); }
good() { line "$@"; }

# core/rules: from core/shell only pauses.h and sounds.h, nothing from core/ai.
bad core/rules/fire.cpp '#include "shell/turn.h"'
bad core/rules/fire.cpp '#include "../shell/turn.h"'
bad core/rules/fire.cpp '#include "./../shell/turn.h"'
bad core/rules/fire.cpp '#include "../rules/../shell/turn.h"'
bad core/rules/fire.cpp '#include <shell/turn.h>'
bad core/rules/fire.cpp '#include "core/shell/turn.h"'
bad core/rules/fire.cpp '#include <src/core/shell/turn.h>'
bad core/rules/fire.cpp '  #  include   "shell/turn.h"'
bad core/rules/fire.cpp '#include"shell/turn.h"'
bad core/rules/fire.cpp '#include "ai/movement.h"'
bad core/rules/fire.cpp '#include "../ai/movement.h"'
bad core/rules/fire.cpp '#include "shell/turn.h"  // needs the turn'
bad core/rules/fire.cpp '#include "shell/turn.h"  // layout-exception:'
bad core/rules/fire.cpp '#include "shell/turn.h"  /* layout-exception: a block comment */'
bad core/rules/fire.cpp '#include "shell/turn.h"  // see layout-exception: below'
good core/rules/fire.cpp '#include "shell/pauses.h"'
good core/rules/fire.cpp '#include "../shell/sounds.h"'
good core/rules/fire.cpp '#include <shell/pauses.h>'
good core/rules/fire.cpp '#include "core/shell/sounds.h"'
good core/rules/fire.cpp '#include "game/game.h"'
good core/rules/fire.cpp '#include "../game/game.h"'
good core/rules/fire.cpp '#include "ship.h"'
good core/rules/fire.cpp '#include "rules/ship.h"'
good core/rules/fire.cpp '#include <vector>'
good core/rules/fire.cpp '#include "shell/turn.h"  // layout-exception: the fake tree needs one'
good core/rules/fire.cpp '// #include "shell/turn.h"'
good core/rules/fire.cpp 'const char* s = "#include \"shell/turn.h\"";'

# core/game: nothing from core/shell or core/ai.
bad core/game/game.cpp '#include "shell/pauses.h"'
bad core/game/game.cpp '#include <ai/movement.h>'
bad core/game/game.cpp '#include "../ai/movement.h"'
bad core/game/game.cpp '#include "src/core/shell/turn.h"'
good core/game/game.cpp '#include "game.h"'
good core/game/game.cpp '#include "rules/ship.h"'

# core/ai: from core/shell only pauses.h and sounds.h.
bad core/ai/movement.cpp '#include "../shell/turn.h"'
bad core/ai/movement.cpp '#include <core/shell/turn.h>'
good core/ai/movement.cpp '#include "movement.h"'
good core/ai/movement.cpp '#include "shell/pauses.h"'
good core/ai/movement.cpp '#include "../shell/sounds.h"'
good core/ai/movement.cpp '#include "../rules/ship.h"'

# app/kit: nothing from app/screens, app/shell, app/display, app/builders.
bad app/kit/widgets.cpp '#include "app/screens/helm.h"'
bad app/kit/widgets.cpp '#include <app/screens/helm.h>'
bad app/kit/widgets.cpp '#include "../screens/helm.h"'
bad app/kit/widgets.cpp '#include "src/app/shell/menu.h"'
bad app/kit/widgets.cpp '#include "../display/map.h"'
bad app/kit/widgets.cpp '#include <app/builders/ship_builder.h>'
good app/kit/widgets.cpp '#include "widgets.h"'
good app/kit/widgets.cpp '#include "app/kit/widgets.h"'
good app/kit/widgets.cpp '#include "../services/pacer.h"'
good app/kit/widgets.cpp '#include "game/game.h"'
good app/kit/widgets.cpp '#include <QWidget>'

# app/display: nothing from app/screens or app/shell.
bad app/display/map.cpp '#include "../screens/helm.h"'
bad app/display/map.cpp '#include <app/shell/menu.h>'
good app/display/map.cpp '#include "app/display/map.h"'
good app/display/map.cpp '#include "../kit/widgets.h"'

# Folders without a floor to keep include what they like.
good app/screens/helm.cpp '#include "../shell/menu.h"'
good core/shell/turn.cpp '#include "../ai/movement.h"'

output=$(bash "$script" "$tree")
status=$?
reported=$(grep -oE '^src/[^:]+:[0-9]+' <<<"$output" | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
failed=0
missed=$(comm -23 <(printf '%s\n' "$want") <(printf '%s\n' "$reported"))
extra=$(comm -13 <(printf '%s\n' "$want") <(printf '%s\n' "$reported"))
show() { sed -n "${1##*:}p" "$tree/${1%:*}"; }
for p in $missed; do
    echo "not reported: $p: $(show "$p")"
    failed=1
done
for p in $extra; do
    echo "reported, but keeps its floor: $p: $(show "$p")"
    failed=1
done
if [ "$status" != 1 ]; then
    echo "exit status $status with crossing includes (1 expected)"
    failed=1
fi

# The same tree with only the lines that keep their floors passes.
for p in $(printf '%s\n' "${expected[@]}" | sort -t: -k2,2nr); do
    sed -i "${p##*:}d" "$tree/${p%:*}"
done
clean=$(bash "$script" "$tree")
status=$?
if [ "$status" != 0 ]; then
    echo "a tree whose includes all keep their floors is refused (exit $status):"
    echo "$clean"
    failed=1
fi

if [ "$failed" = 0 ]; then echo "check-layout: ${#expected[@]} crossing includes reported, every allowed one passed"; fi
exit "$failed"
