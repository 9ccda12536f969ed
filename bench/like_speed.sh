#!/usr/bin/env bash
# Nicks in the style of examples against letter nicks, in one run: a Release
# build of klichkoplet-cli writes 1,000,000 nicks with --raw to /dev/null,
# once at the defaults from 10,000 example names and once for --field cvcvcvcv,
# best of three each, and prints the processor time per nick of each and
# their ratio.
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
# runs: on a busy machine the wall clock measures the neighbours too.
best() {
    local best= ns
    for _ in 1 2 3; do
        ns=$( { TIMEFORMAT='%3U %3S'; time "$cli" --seed 1 --count "$count" --raw "$@" >/dev/null; } 2>&1 \
            | awk '{ printf "%d", ($1 + $2) * 1e9 }')
        if [[ -z "$best" || "$ns" -lt "$best" ]]; then best=$ns; fi
    done
    echo "$best"
}

letters=$(best --field cvcvcvcv)
like=$(best --like "$examples")
printf '%-34s %12s %14s\n' "run" "CPU seconds" "ns per nick"
for row in "--field cvcvcvcv|$letters" "--like (10000 names, defaults)|$like"; do
    printf '%-34s %12s %14s\n' "${row%%|*}" "$(awk -v ns="${row##*|}" 'BEGIN { printf "%.3f", ns / 1e9 }')" \
        "$(awk -v ns="${row##*|}" -v n="$count" 'BEGIN { printf "%.1f", ns / n }')"
done
awk -v a="$like" -v b="$letters" 'BEGIN { printf "ratio --like / --field: %.2f\n", a / b }'
