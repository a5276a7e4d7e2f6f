#!/usr/bin/env bash
# Checks that the source folders keep their floors: an include that crosses a
# floor upwards is reported, unless the include line itself carries a comment
# saying why it must.
#   core/game      includes nothing from core/shell or core/ai
#   core/rules, ai include from core/shell only the standard pause and sounds
#   app/kit        includes nothing from app/screens, shell, display, builders
#   app/display    includes nothing from app/screens or app/shell
# Exits 1 and lists the offending lines when a rule is broken.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
# check FOLDER FORBIDDEN ALLOWED MESSAGE: includes in FOLDER that match
# FORBIDDEN and not ALLOWED, and carry no comment
check() {
    local folder=$1 forbidden=$2 allowed=$3 message=$4 hits
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($forbidden)" "$folder" \
        --include='*.h' --include='*.cpp' | grep -vE "\"($allowed)\"" | grep -v '//' || true)
    if [ -n "$hits" ]; then
        printf '%s:\n%s\n' "$message" "$hits"
        status=1
    fi
}

none='^$'
check src/core/game 'shell/|ai/' "$none" 'core/game must not include from core/shell or core/ai'
check src/core/rules 'shell/|ai/' 'shell/(pauses|sounds)\.h' \
    'core/rules may include from core/shell only pauses.h and sounds.h, and nothing from core/ai'
check src/core/ai 'shell/' 'shell/(pauses|sounds)\.h' 'core/ai may include from core/shell only pauses.h and sounds.h'
check src/app/kit 'app/(screens|shell|display|builders)/' "$none" \
    'app/kit must not include from app/screens, app/shell, app/display or app/builders'
check src/app/display 'app/(screens|shell)/' "$none" 'app/display must not include from app/screens or app/shell'

if [ "$status" = 0 ]; then echo "layout: every include keeps its floor"; fi
exit "$status"
