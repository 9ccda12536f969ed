#!/usr/bin/env bash
# Nicks in the style of examples against letter nicks, in one run: a Release
# build of klichkoplet-cli writes 1,000,000 nicks with --raw to /dev/null,
# once at the defaults from 10,000 example names and once for --field cvcvcvcv,
# in rounds, and prints the processor time of each run and the median
# ratios, for the whole runs and beyond a run of one nick.
# The example names are made by the tool itself from the starter file. With
# a reference build of klichkoplet-cli (an older version), each round runs
# it too on the same examples, and its ratio to this build is shown.
# Usage: bench/like_speed.sh [count] [REFERENCE-CLI]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev

count="${1:-1000000}"
reference="${2:-}"
cli="$(release_program build-cli-release klichkoplet-cli)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
examples="$work/examples.txt"
"$cli" --like "$ROOT/examples/names.txt" --order 2 --allow-examples --seed 1 --count 40000 --raw \
    | LC_ALL=C awk '!seen[$0]++' >"$work/distinct.txt"
head -n 10000 "$work/distinct.txt" >"$examples"
[[ $(wc -l <"$examples") -eq 10000 ]] || { echo "fewer than 10000 distinct example names" >&2; exit 1; }

# Nanoseconds of processor time (user and system) of one run of N nicks: on
# a busy machine the wall clock measures the neighbours too.
cpu() {
    local n="$1"
    shift
    { TIMEFORMAT='%3U %3S'; time "${tool:-$cli}" --seed 1 --count "$n" --raw "$@" >/dev/null; } 2>&1 \
        | awk '{ printf "%d", ($1 + $2) * 1e9 }'
}

# Rounds of the four runs one after another, so that a neighbour's burst
# falls on both sides of a ratio; the median round of each ratio is shown,
# with the lowest and highest. The runs of one nick take out the start (and,
# for --like, reading the examples, choosing the order and building the
# model): what is left is the cost of the nicks themselves.
rounds="${ROUNDS:-7}"
printf '%-6s %12s %12s %12s %12s %8s %8s\n' round "cvcv, ns" "like, ns" "cvcv 1, ns" "like 1, ns" whole beyond
for ((r = 1; r <= rounds; r++)); do
    letters=$(cpu "$count" --field cvcvcvcv)
    like=$(cpu "$count" --like "$examples")
    letters1=$(cpu 1 --field cvcvcvcv)
    like1=$(cpu 1 --like "$examples")
    printf '%-6s %12s %12s %12s %12s %8s %8s\n' "$r" "$letters" "$like" "$letters1" "$like1" \
        "$(awk -v a="$like" -v b="$letters" 'BEGIN { printf "%.2f", a / b }')" \
        "$(awk -v a="$like" -v a1="$like1" -v b="$letters" -v b1="$letters1" \
            'BEGIN { printf "%.2f", (a - a1) / (b - b1) }')"
done | tee "$work/rounds.txt"
for column in 6 7; do
    name=$([[ $column == 6 ]] && echo "whole runs" || echo "per nick beyond the one-nick run")
    awk -v c="$column" 'NR > 1 { print $c }' "$work/rounds.txt" | sort -n | awk -v name="$name" \
        '{ v[NR] = $1 } END { printf "ratio --like / --field, %s: median %.2f (lowest %.2f, highest %.2f)\n", name, v[int((NR + 1) / 2)], v[1], v[NR] }'
done
[[ -n $reference ]] || exit 0

# This build's --like against the reference's, in turn, whole runs.
printf '%-6s %12s %12s %8s\n' round "like, ns" "ref, ns" ratio
for ((r = 1; r <= rounds; r++)); do
    like=$(cpu "$count" --like "$examples")
    before=$(tool="$reference" cpu "$count" --like "$examples")
    printf '%-6s %12s %12s %8s\n' "$r" "$like" "$before" "$(awk -v a="$like" -v b="$before" 'BEGIN { printf "%.2f", a / b }')"
done | tee "$work/reference.txt"
awk 'NR > 1 { print $4 }' "$work/reference.txt" | sort -n | awk \
    '{ v[NR] = $1 } END { printf "ratio --like this build / reference: median %.2f (lowest %.2f, highest %.2f)\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
