#!/usr/bin/env bash
# Throughput of klichkoplet-cli: builds a Release build and times 10,000,000
# eight-letter nicks written to /dev/null, rules off, with a fixed
# seed. Prints nicks per second for a few patterns and output options (best
# of three runs each).
# Usage: bench/cli_speed.sh [count]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev

count="${1:-10000000}"
cli="$(release_program build-cli-release klichkoplet-cli)"

# Seconds of one run, with nanosecond resolution.
seconds() {
    local start end
    start=$(date +%s%N)
    "$cli" --seed 1 --count "$count" "$@" >/dev/null
    end=$(date +%s%N)
    echo "$(( end - start ))"
}

printf '%-36s %12s %16s\n' "pattern" "seconds" "nicks per second"
for run in "cvcvcvcv|--raw" "rrrrrrrr|--raw" "[cvCVdp]cvcvcvc|--raw" "cvcvcvcv|(UTF-8)" \
    "cvc{_}cvcv|--raw" "cvcvcvcv|--capitalize --raw" "cvcvcvcv|--eol crlf"; do
    pattern="${run%%|*}"
    mode="${run##*|}"
    extra=()
    [[ "$mode" == --* ]] && read -r -a extra <<<"$mode"
    best=
    for _ in 1 2 3; do
        ns=$(seconds --field "$pattern" "${extra[@]}")
        if [[ -z "$best" || "$ns" -lt "$best" ]]; then best=$ns; fi
    done
    rate=$(( count * 1000000000 / best ))
    printf '%-36s %12s %16s\n' "$pattern $mode" \
        "$(awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }')" "$rate"
done
