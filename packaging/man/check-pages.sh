#!/usr/bin/env bash
# Renders each manual page given as man does for a reader under the C locale
# and under a UTF-8 one: troff warns of nothing, and no letter is dropped
# (Cyrillic comes out transliterated where the terminal cannot show it).
set -u
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
utf8=C.UTF-8
locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && utf8=ru_RU.UTF-8
for page in "$@"; do
    for locale in C "$utf8"; do
        out="$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
        [[ -z $out ]] || fail "$page under LC_ALL=$locale: $(head -3 <<<"$out")"
    done
    ascii="$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)"
    if LC_ALL=C grep -q '[^[:print:][:space:]]' <<<"$ascii"; then
        fail "$page under LC_ALL=C holds bytes outside ASCII"
    fi
    if zgrep -q 'Кличкоплёт' "$page" && ! grep -q 'Klichkoplyot' <<<"$ascii"; then
        fail "$page under LC_ALL=C lost its Cyrillic letters"
    fi
    if zgrep -q 'Кличкоплёт' "$page" && ! LC_ALL=$utf8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'Кличкоплёт'; then
        fail "$page under LC_ALL=$utf8 does not show its Cyrillic letters"
    fi
done
if ((failures > 0)); then exit 1; fi
echo "Every manual page reads under LC_ALL=C and LC_ALL=$utf8."
