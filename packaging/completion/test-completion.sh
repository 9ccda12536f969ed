#!/usr/bin/env bash
# Drives the bash completion of klichkoplet-cli as bash does on Tab.
# Usage: test-completion.sh COMPLETION-FILE KLICHKOPLET-CLI
set -uo pipefail
completion="$1"
cli="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"

source /usr/share/bash-completion/bash_completion
source "$completion"

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# Completes the command line "$cli $*" with the cursor at its end (an empty
# last argument means a space before the cursor); sets COMPREPLY.
complete_line() {
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _klichkoplet_cli "$cli" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}
offered() { ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '; }
expect() {
    local what="$1" want="$2"
    local got
    got="$(offered)"
    [[ "$got" == "$want" ]] || fail "$what: offered '$got', expected '$want'"
}

[[ "$(complete -p klichkoplet-cli)" == "complete -F _klichkoplet_cli klichkoplet-cli" ]] ||
    fail "complete -p names _klichkoplet_cli: $(complete -p klichkoplet-cli 2>&1)"

# Every option that --help lists, short ones included, and nothing else.
listed="$(LC_ALL=C "$cli" --help | grep -o -- '^  \(-[[:alnum:]], \)\?--[[:alnum:]-]*' | grep -o -- '--[[:alnum:]-]*' | sort -u)"
[[ $(wc -l <<<"$listed") -ge 9 ]] || fail "too few options read from --help: $listed"
complete_line ""
expect "all options" "$(tr '\n' ' ' <<<"$listed")"
complete_line --per
expect "a prefix" "--per-nick "

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
touch "$work/pieces.txt" "$work/rules.txt"
cd "$work" || exit 1
# Every option whose value is a FILE completes file names.
for option in $(LC_ALL=C "$cli" --help | sed -n 's/^  \(--[[:alnum:]-]*\) <FILE>.*/\1/p'); do
    complete_line "$option" ""
    expect "$option completes files" "folder pieces.txt rules.txt "
    complete_line "$option" p
    expect "$option completes a file name" "pieces.txt "
done
complete_line --rules=r
expect "--rules=FILE completes files" "rules.txt "
complete_line --field ""
expect "--field offers the pattern classes" "C V [ c d p r v "
complete_line --field "cv[c"
expect "--field closes a bracket" "cv[cC cv[cV cv[c] cv[cc cv[cd cv[cp cv[cr cv[cv "
complete_line --encoding ""
expect "--encoding offers its values" "cp1251 utf-8 "
complete_line --eol c
expect "--eol completes its values" "crlf "
complete_line --order a
expect "--order completes auto" "auto "
complete_line --count ""
expect "--count wants a number" ""

if ((failures)); then
    echo "$failures completion check(s) failed." >&2
    exit 1
fi
echo "Completion checks passed."
