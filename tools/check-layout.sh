#!/usr/bin/env bash
# Checks that the source folders keep their floors: an include that crosses a
# floor upwards is reported.
#   core/game      includes nothing from core/shell or core/ai
#   core/rules     includes from core/shell only pauses.h and sounds.h, and
#                  nothing from core/ai
#   core/ai        includes from core/shell only pauses.h and sounds.h
#   app/kit        includes nothing from app/screens, shell, display, builders
#   app/display    includes nothing from app/screens or app/shell
#
# Every include form counts: "..." and <...>; a path relative to the including
# file's folder ("../shell/turn.h", ./ and ../ resolved); a path from an
# include root, with or without a src/, core/ or app/ prefix ("shell/turn.h",
# "core/shell/turn.h", "src/core/shell/turn.h", <app/screens/helm.h>). A path
# is taken as the compiler finds it: the including file's folder first (for
# "..."), then src/core, src and the root; where no file exists, by its form.
#
# An include that must cross a floor names its reason on its own line:
#     #include "shell/turn.h"  // layout-exception: <reason>
# Nothing else exempts a line: not another comment, not the marker without a reason.
#
# Usage: check-layout.sh [ROOT]   ROOT holds src/ (default: this repository).
# Exits 1 and lists the offending lines (file:line:text) when a rule is broken.
set -uo pipefail
set -f  # include paths are split on '/', never globbed
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

# Sets REPLY to PATH with '.', '..' and empty parts resolved.
normalize() {
    local IFS=/ part
    local -a out=()
    for part in $1; do
        case $part in
            '' | .) ;;
            ..) if ((${#out[@]})) && [ "${out[-1]}" != .. ]; then unset 'out[-1]'; else out+=(..); fi ;;
            *) out+=("$part") ;;
        esac
    done
    REPLY="${out[*]}"
}

# Sets REPLY to the file (from the root) that an include of PATH in a file of
# folder DIR means; QUOTED is 1 for "...".
resolve() {
    local dir=$1 path=$2 quoted=$3 candidate
    local -a candidates=()
    [ "$quoted" = 1 ] && candidates+=("$dir/$path")
    candidates+=("src/core/$path" "src/$path" "$path")
    for candidate in "${candidates[@]}"; do
        normalize "$candidate"
        [ -f "$REPLY" ] && return
    done
    case $path in
        ./* | ../*) normalize "$dir/$path" ;;
        src/*) normalize "$path" ;;
        core/* | app/*) normalize "src/$path" ;;
        *) normalize "src/core/$path" ;;
    esac
}

# Sets RULE to the rule an include from FILE of TARGET breaks (its message), or to nothing.
broken_rule() {
    local file=$1 target=$2
    RULE=
    case $file in
        src/core/game/*)
            case $target in src/core/shell/* | src/core/ai/*) RULE='core/game must not include from core/shell or core/ai' ;; esac ;;
        src/core/rules/*)
            case $target in
                src/core/shell/pauses.h | src/core/shell/sounds.h) ;;
                src/core/shell/* | src/core/ai/*)
                    RULE='core/rules may include from core/shell only pauses.h and sounds.h, and nothing from core/ai' ;;
            esac ;;
        src/core/ai/*)
            case $target in
                src/core/shell/pauses.h | src/core/shell/sounds.h) ;;
                src/core/shell/*) RULE='core/ai may include from core/shell only pauses.h and sounds.h' ;;
            esac ;;
        src/app/kit/*)
            case $target in src/app/screens/* | src/app/shell/* | src/app/display/* | src/app/builders/*)
                RULE='app/kit must not include from app/screens, app/shell, app/display or app/builders' ;;
            esac ;;
        src/app/display/*)
            case $target in src/app/screens/* | src/app/shell/*)
                RULE='app/display must not include from app/screens or app/shell' ;;
            esac ;;
    esac
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"](.*)$'
exception_re='//[[:space:]]*layout-exception:[[:space:]]*[^[:space:]]'
declare -A hits=()
declare -a messages=()
folders=()
for f in src/core/game src/core/rules src/core/ai src/app/kit src/app/display; do
    [ -d "$f" ] && folders+=("$f")
done
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    text=${rest#*:}
    [[ $text =~ $include_re ]] || continue
    quoted=0
    [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1
    path=${BASH_REMATCH[2]}
    tail=${BASH_REMATCH[3]}
    [[ $tail =~ $exception_re ]] && continue
    resolve "${file%/*}" "$path" "$quoted"
    broken_rule "$file" "$REPLY"
    message=$RULE
    [ -n "$message" ] || continue
    [ -n "${hits[$message]+set}" ] || messages+=("$message")
    hits[$message]+="$hit"$'\n'
done < <(((${#folders[@]})) && grep -rnE '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' | sort -t: -k1,1 -k2,2n)

status=0
for message in "${messages[@]}"; do
    printf '%s:\n%s' "$message" "${hits[$message]}"
    status=1
done
if [ "$status" = 0 ]; then echo "layout: every include keeps its floor"; fi
exit "$status"
