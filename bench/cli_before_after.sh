#!/usr/bin/env bash
# klichkoplet-cli of an earlier commit against the working tree's, in one
# run: builds both in Release (the earlier one from `git archive` in a
# temporary folder outside the repository), checks that they write the same
# bytes, and times with hyperfine the start-up of both (one nick, beside
# /bin/true), then 1,000,000 letter nicks of `cccccccc` with --raw to
# /dev/null in three rounds that take the two in turns (the neighbours' load
# drifts within a round). For the nicks, prints each round's medians of the
# wall time and the means of the processor time (user and system: on a busy
# machine the wall clock measures the neighbours too), each as the earlier
# one's, the working tree's and the ratio of the second to the first.
# Last, the same for building the model of 200,000 examples (Latin words of
# 4 to 10 letters) and making one nick in their style.
# Usage: bench/cli_before_after.sh COMMIT [count] [runs per round]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev "${BENCH_PACKAGES[@]}"

commit="${1:?usage: bench/cli_before_after.sh COMMIT [count] [runs per round]}"
count="${2:-1000000}"
runs="${3:-30}"
sha="$(git -C "$ROOT" rev-parse --verify "$commit^{commit}")"

now="$(release_program build-cli-release klichkoplet-cli)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/src"
git -C "$ROOT" archive "$sha" | tar -x -C "$dir/src"
echo "Building klichkoplet-cli of ${sha:0:7} in $dir" >&2
cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKLICHKOPLET_TESTS=OFF >/dev/null
cmake --build "$dir/build" --target klichkoplet-cli -j "$(njobs)" >/dev/null
before="$dir/build/bin/klichkoplet-cli"

args="--seed 1 --count $count --field cccccccc --raw"
# shellcheck disable=SC2086
cmp <("$before" $args) <("$now" $args) || { echo "the two builds make different nicks" >&2; exit 1; }

hyperfine -N --warmup 10 --runs 100 --export-csv "$dir/start.csv" --style basic \
    -n true /bin/true -n "${sha:0:7}" "$before --count 1 --field c" \
    -n "working tree" "$now --count 1 --field c" >&2
awk -F, -v before="${sha:0:7}" -v now="working tree" 'NR > 1 { ms[$1] = $4 * 1000 }
    END {
        printf "Start-up medians: /bin/true %.2f ms, %s %.2f ms (%.2f times), working tree %.2f ms (%.2f times)\n",
            ms["true"], before, ms[before], ms[before] / ms["true"], ms[now], ms[now] / ms["true"]
    }' "$dir/start.csv"

# Three rounds of the two builds with the same arguments, taken in turns.
# Usage: rounds LABEL RUNS WARMUP ARGUMENTS
rounds() {
    local label="$1" count="$2" warmup="$3" arguments="$4" round
    local -a pair
    for round in 1 2 3; do
        pair=(-n "${sha:0:7}" "$before $arguments" -n "working tree" "$now $arguments")
        ((round % 2)) || pair=("${pair[@]:3:3}" "${pair[@]:0:3}")
        hyperfine -N --warmup "$warmup" --runs "$count" --export-csv "$dir/times.csv" --style basic "${pair[@]}" >&2
        # hyperfine's CSV: command,mean,stddev,median,user,system,... in
        # seconds (user and system are means).
        awk -F, -v before="${sha:0:7}" -v label="$label" -v round="$round" -v now="working tree" '
            NR > 1 { median[$1] = $4 * 1000; cpu[$1] = ($5 + $6) * 1000 }
            END {
                printf "%s %d: wall medians %s %.1f ms, working tree %.1f ms, ratio %.3f;", label, round,
                    before, median[before], median[now], median[now] / median[before]
                printf " processor time %.1f ms and %.1f ms, ratio %.3f\n",
                    cpu[before], cpu[now], cpu[now] / cpu[before]
            }' "$dir/times.csv"
    done
}

rounds Round "$runs" 2 "$args"

# The examples model: one nick from 200,000 examples is all model building.
awk 'BEGIN {
    srand(5)
    for (i = 0; i < 200000; i++) {
        n = 4 + int(rand() * 7); w = ""
        for (j = 0; j < n; j++) w = w substr("bcdfghjklmnpqrstvwxzaeiouy", 1 + int(rand() * 26), 1)
        print w
    }
}' >"$dir/examples.txt"
like="--seed 1 --count 1 --like $dir/examples.txt"
# shellcheck disable=SC2086
cmp <("$before" $like) <("$now" $like) || { echo "the two builds make different nicks from examples" >&2; exit 1; }
rounds "Model round" 10 1 "$like"
