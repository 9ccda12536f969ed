#!/usr/bin/env bash
# The include check passes on the tree and fails on each planted wrong-way
# include.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check="$root/scripts/check-includes"

"$check" "$root"

plant() {  # floor/file, the include line
    local dir
    dir="$(mktemp -d)"
    mkdir -p "$dir/$(dirname "$1")"
    printf '%s\n' "$2" > "$dir/$1"
    if "$check" "$dir" 2>/dev/null; then
        echo "not caught: $2 in $1" >&2
        rm -rf "$dir"
        exit 1
    fi
    rm -rf "$dir"
}
plant generation/Up.cpp '#include "formats/Pattern.h"'
plant formats/Up.h '#include "cli/Tool.h"'
plant cli/Across.cpp '#include "ui/Unit1.h"'
plant ui/Across.cpp '#include "web/Session.h"'
plant web/Across.cpp '#include "cli/Options.h"'
plant generation/Unnamed.cpp '#include "Run.h"'
echo "include check: the tree is clean and every planted include is caught"
