#!/usr/bin/env bash
# Nicks in the style of examples against letter nicks, in one run: a Release
# build of klichkoplet-cli writes 1,000,000 nicks with --raw to /dev/null,
# once at the defaults from 10,000 example names and once for --field cvcvcvcv,
# best of three each, and prints the processor time per nick of each and
# their ratio, for the whole runs and beyond a run of one nick.
# The example names are made by the tool itself from the starter file.
# Usage: bench/like_speed.sh [count]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev

count="${1:-1000000}"
cli="$(release_program build-cli-release klichkoplet-cli)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
examples="$work/examples.txt"
"$cli" --like "$ROOT/examples/names.txt" --order 2 --allow-examples --seed 1 --count 40000 --raw \
    | LC_ALL=C awk '!seen[$0]++' >"$work/distinct.txt"
head -n 10000 "$work/distinct.txt" >"$examples"
[[ $(wc -l <"$examples") -eq 10000 ]] || { echo "fewer than 10000 distinct example names" >&2; exit 1; }

# Nanoseconds of processor time (user and system) of the best of three
# runs of N nicks: on a busy machine the wall clock measures the neighbours
# too.
best() {
    local n="$1" best= ns
    shift
    for _ in 1 2 3; do
        ns=$( { TIMEFORMAT='%3U %3S'; time "$cli" --seed 1 --count "$n" --raw "$@" >/dev/null; } 2>&1 \
            | awk '{ printf "%d", ($1 + $2) * 1e9 }')
        if [[ -z "$best" || "$ns" -lt "$best" ]]; then best=$ns; fi
    done
    echo "$best"
}

# The whole runs, and the same with one nick: what is left after the start
# (and, for --like, reading the examples, choosing the order and building
# the model) is the cost of the nicks themselves.
letters=$(best "$count" --field cvcvcvcv)
like=$(best "$count" --like "$examples")
letters1=$(best 1 --field cvcvcvcv)
like1=$(best 1 --like "$examples")
printf '%-34s %12s %14s %18s\n' "run" "CPU seconds" "ns per nick" "one-nick run, s"
for row in "--field cvcvcvcv|$letters|$letters1" "--like (10000 names, defaults)|$like|$like1"; do
    IFS='|' read -r name ns ns1 <<<"$row"
    printf '%-34s %12s %14s %18s\n' "$name" "$(awk -v ns="$ns" 'BEGIN { printf "%.3f", ns / 1e9 }')" \
        "$(awk -v ns="$ns" -v n="$count" 'BEGIN { printf "%.1f", ns / n }')" \
        "$(awk -v ns="$ns1" 'BEGIN { printf "%.3f", ns / 1e9 }')"
done
awk -v a="$like" -v b="$letters" 'BEGIN { printf "ratio --like / --field, whole runs: %.2f\n", a / b }'
awk -v a="$like" -v a1="$like1" -v b="$letters" -v b1="$letters1" \
    'BEGIN { printf "ratio --like / --field, per nick beyond the one-nick run: %.2f\n", (a - a1) / (b - b1) }'
