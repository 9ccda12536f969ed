#!/usr/bin/env bash
# --pronounceable: the share of its nicks that a judge built from other
# sources (bench/pronounce_judge.py) finds sayable, and the time per nick of
# letter mode with the check against the same pattern without it, as a
# ratio of medians in one run. KLICHKOPLET_CLI names a release build of the
# tool to use instead of building one.
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages miscfiles manpages-ru fortunes-ru gettext hyperfine
tool="${KLICHKOPLET_CLI:-$(release_program build-bench klichkoplet-cli)}"
cd "$ROOT"
echo "== nicks the judge finds sayable (20000 each)"
for args in "--field CVCVCV" "--field CVCCVC" "--field cvcvcv" "--field cvccvc" \
    "--like examples/names.txt" "--pieces examples/syllables-ru.txt --per-nick 3"; do
    # shellcheck disable=SC2086
    printf '%-50s %s\n' "$args" "$("$tool" $args --pronounceable --count 20000 --seed 1 | python3 bench/pronounce_judge.py)"
    printf '%-50s %s\n' "  without --pronounceable" "$("$tool" $args --count 20000 --seed 1 | python3 bench/pronounce_judge.py)"
done
echo
echo "== time per nick, 10^6 nicks with --raw, with the check / without"
for pattern in CVCVCV cvccvc CVCVCVCV; do
    hyperfine -N -w 1 -r 7 --export-json /tmp/pronounce-$$.json \
        "$tool --field $pattern --count 1000000 --raw --seed 1" \
        "$tool --field $pattern --count 1000000 --raw --seed 1 --pronounceable" >/dev/null
    python3 - "$pattern" /tmp/pronounce-$$.json <<'PY'
import json, sys
r = json.load(open(sys.argv[2]))["results"]
plain, said = r[0]["median"], r[1]["median"]
print(f"{sys.argv[1]:10} without {plain:.3f} s, with {said:.3f} s: {said / plain:.2f}x")
PY
done
rm -f /tmp/pronounce-$$.json
