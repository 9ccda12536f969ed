#!/usr/bin/env bash
# Load time and peak memory of two 50 MB pieces files: bare CR bytes (50
# million empty lines) and short words (about 7 million lines), beside the
# cost of only reading their bytes.
# Usage: bench/pieces_load.sh [megabytes]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages cmake ninja-build g++ libgtest-dev "${BENCH_PACKAGES[@]}"

mb="${1:-50}"
tool="$(release_program build-bench pieces_load -DKLICHKOPLET_BENCH=ON -DKLICHKOPLET_ENGINE_ONLY=ON)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

for kind in cr words; do
    "$tool" "make-$kind" "$dir/$kind.txt" "$mb"
    for mode in bytes load; do
        printf '%-6s %-6s ' "$kind" "$mode"
        "$tool" "$mode" "$dir/$kind.txt"
    done
done
