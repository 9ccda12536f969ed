#!/usr/bin/env bash
# Load time (processor time) and peak memory of two 50 MB pieces files: bare
# CR bytes (50 million empty lines) and short words (about 8 million lines),
# beside the cost of only reading their bytes. Then the preparation of
# --unique in piece mode (counting the distinct nicks) for 10^6 lines in
# 1,000 repeat classes at 16 pieces a nick, beside loading the file alone,
# five rounds in turn; and the figures of --stats for the same file.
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

"$tool" make-classes "$dir/classes.txt"
printf '%-6s ' bytes && "$tool" bytes "$dir/classes.txt"
for _ in 1 2 3 4 5; do
    printf 'load   ' && "$tool" load "$dir/classes.txt"
    printf 'counts ' && "$tool" counts "$dir/classes.txt" 16
done | tee "$dir/rounds.txt"
# The medians of the five rounds (the third of five), and their ratios.
median() { awk -v mode="$1" -v field="$2" '$1 == mode { print $field }' "$dir/rounds.txt" | sort -n | sed -n 3p; }
awk -v lt="$(median load 4)" -v ct="$(median counts 4)" -v lm="$(median load 6)" -v cm="$(median counts 6)" \
    'BEGIN { printf "counts / load: %.0f / %.0f ms = %.2f of the time; peak %s / %s MB = %.2f\n", ct, lt, ct / lt, cm, lm, cm / lm }'
printf '%-6s ' stats
"$tool" stats "$dir/classes.txt" 16
