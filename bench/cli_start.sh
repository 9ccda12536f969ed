#!/usr/bin/env bash
# The whole klichkoplet-cli process side by side with hyperfine: its
# start-up (one nick, as UTF-8 text) against /bin/true, the smallest C++
# program (one line through std::cout, linked to libstdc++ as the tool is)
# and pwgen making one password; then 10,000 nicks of 16 pieces from a
# 65,535-line pieces file against xkcdpass making 10,000 passphrases of 16
# words from the same list in LF form.
# The start-up is timed in rounds of all four programs, because the load of
# a shared machine drifts by milliseconds between one program's runs and the
# next's: each round prints its medians, and the last lines the median over
# the rounds of each program's excess over /bin/true. Read the ratios, not
# the times.
# Usage: bench/cli_start.sh [runs per round] [rounds]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev "${BENCH_PACKAGES[@]}"

runs="${1:-100}"
rounds="${2:-5}"
cli="$(release_program build-cli-release klichkoplet-cli)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Latin words of 3 to 8 letters, CR LF, as the engine's benchmarks use.
awk 'BEGIN {
    srand(11)
    for (i = 0; i < 65535; i++) {
        n = 3 + int(rand() * 6); w = ""
        for (j = 0; j < n; j++) w = w substr("bcdfghjklmnpqrstvwxzaeiouy", 1 + int(rand() * 26), 1)
        printf "%s\r\n", w
    }
}' >"$dir/pieces.txt"
tr -d '\r' <"$dir/pieces.txt" >"$dir/words.txt"

printf '#include <iostream>\nint main() { std::cout << "a\\n"; }\n' >"$dir/hello.cpp"
g++ -O3 -DNDEBUG "$dir/hello.cpp" -o "$dir/hello"  # the flags of the release build

# Every other round runs the programs in the reverse order, so that a drift
# of the load within a round favours none of them.
programs=(-n true /bin/true -n c++ "$dir/hello" -n start-up "$cli --count 1 --field c" -n pwgen "pwgen 8 1")
reversed=(-n pwgen "pwgen 8 1" -n start-up "$cli --count 1 --field c" -n c++ "$dir/hello" -n true /bin/true)
for round in $(seq "$rounds"); do
    if ((round % 2)); then order=("${programs[@]}"); else order=("${reversed[@]}"); fi
    hyperfine -N --warmup 10 --runs "$runs" --export-csv "$dir/start-$round.csv" --style none "${order[@]}"
done
# hyperfine's CSV: command,mean,stddev,median,... in seconds.
awk -F, '
    function median(list, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
        return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    BEGIN { split("c++ start-up pwgen", name, " ") }
    FNR == 1 { rounds++ }
    FNR > 1 { ms[$1] = $4 * 1000 }
    FNR == 5 {
        printf "Round %d medians: /bin/true %.2f ms, C++ %.2f ms, klichkoplet-cli %.2f ms, pwgen %.2f ms\n",
            rounds, ms["true"], ms["c++"], ms["start-up"], ms["pwgen"]
        for (k = 1; k <= 3; k++) {
            over[k, rounds] = ms[name[k]] - ms["true"]
            times[k, rounds] = ms[name[k]] / ms["true"]
        }
        after[rounds] = ms["start-up"] - ms["c++"]
    }
    END {
        print "Median over the rounds:"
        for (k = 1; k <= 3; k++) {
            for (r = 1; r <= rounds; r++) { d[r] = over[k, r]; q[r] = times[k, r] }
            printf "  %-9s %+.2f ms over /bin/true, %.2f times its time\n", name[k], median(d, rounds), median(q, rounds)
        }
        printf "  klichkoplet-cli after the C++ program: %+.2f ms\n", median(after, rounds)
        print ""
    }' $(seq -f "$dir/start-%g.csv" "$rounds")
hyperfine -N --warmup 2 --runs "$((runs / 10 + 3))" \
    -n pieces "$cli --count 10000 --pieces $dir/pieces.txt --per-nick 16 --raw" \
    -n xkcdpass "xkcdpass -c 10000 -n 16 -w $dir/words.txt"
