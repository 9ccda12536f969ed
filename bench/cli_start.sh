#!/usr/bin/env bash
# The whole klichkoplet-cli process side by side with hyperfine: its
# start-up (one nick, as UTF-8 text) against /bin/true, the smallest C++
# program (one line through std::cout, linked to libstdc++ as the tool is)
# and pwgen making one password, and 10,000 nicks of 16 pieces from a 65,535-line pieces file
# against xkcdpass making 10,000 passphrases of 16 words from the same list
# in LF form. Prints the medians of the start-up run and the tool's excess
# over /bin/true; read the other ratios in hyperfine's summary: absolute
# times on a shared machine swing from run to run.
# Usage: bench/cli_start.sh [runs]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev "${BENCH_PACKAGES[@]}"

runs="${1:-100}"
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
g++ -O2 "$dir/hello.cpp" -o "$dir/hello"

hyperfine -N --warmup 10 --runs "$runs" --export-csv "$dir/start.csv" \
    -n true /bin/true \
    -n c++ "$dir/hello" \
    -n start-up "$cli --count 1 --field c" \
    -n pwgen "pwgen 8 1"
# hyperfine's CSV: command,mean,stddev,median,... in seconds.
awk -F, 'NR > 1 { median[$1] = $4 * 1000 }
    END {
        printf "\nMedians: /bin/true %.2f ms, smallest C++ program %.2f ms, klichkoplet-cli %.2f ms, pwgen %.2f ms\n",
            median["true"], median["c++"], median["start-up"], median["pwgen"]
        split("c++ start-up pwgen", names, " ")
        for (i = 1; i <= 3; i++)
            printf "%-9s %+.2f ms over /bin/true (%.2f times)\n", names[i],
                median[names[i]] - median["true"], median[names[i]] / median["true"]
        print ""
    }' "$dir/start.csv"
hyperfine -N --warmup 2 --runs "$((runs / 10 + 3))" \
    -n pieces "$cli --count 10000 --pieces $dir/pieces.txt --per-nick 16 --raw" \
    -n xkcdpass "xkcdpass -c 10000 -n 16 -w $dir/words.txt"
