#!/usr/bin/env bash
# Drives the bash completion of zorv-cli through an interactive bash with bash-completion
# loaded, as a person pressing Tab would: commands, subcommands, options, option values and
# file names where an option takes a file or a folder.
set -euo pipefail
completion=$1
cli=$2
bash_completion=/usr/share/bash-completion/bash_completion
[[ -r $bash_completion ]] || { echo "bash-completion is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
touch "$work/archive.dat"

cat >"$work/drive.sh" <<DRIVE
source $bash_completion
source $completion
cd $work
# Prints what Tab offers at the end of the line, sorted, on one line.
offer() {
    COMP_LINE="$cli \${1#zorv-cli }"
    read -ra COMP_WORDS <<<"\$COMP_LINE"
    [[ \$1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1))
    COMP_POINT=\${#COMP_LINE}
    COMPREPLY=()
    _zorv_cli
    printf '%s\n' "\${COMPREPLY[@]}" | sort | tr '\n' ' '
    echo
}
offer "zorv-cli "
offer "zorv-cli ex"
offer "zorv-cli key "
offer "zorv-cli extract --key-"
offer "zorv-cli extract --to "
offer "zorv-cli extract -k "
offer "zorv-cli extract --on-error "
offer "zorv-cli text decrypt "
DRIVE

mapfile -t offers < <(bash --norc --noprofile -i "$work/drive.sh" 2>/dev/null)
printf "offered: %s\n" "${offers[@]}"
expect() {
    local index=$1 wanted=$2
    if [[ " ${offers[index]} " != *" $wanted "* ]]; then
        echo "FAIL: case $index offers '${offers[index]}', not '$wanted'" >&2
        exit 1
    fi
}
refuse() {
    local index=$1 unwanted=$2
    if [[ " ${offers[index]} " == *" $unwanted "* ]]; then
        echo "FAIL: case $index offers '$unwanted' in '${offers[index]}'" >&2
        exit 1
    fi
}
expect 0 create; expect 0 extract; expect 0 key; expect 0 text; expect 0 wipe; refuse 0 encrypt
expect 1 extract; refuse 1 create
expect 2 generate; expect 2 entropy; expect 2 join; refuse 2 create
expect 3 --key-file; expect 3 --key-fd; expect 3 --key-prompt; refuse 3 --to
expect 4 folder; refuse 4 archive.dat
expect 5 folder; expect 5 archive.dat
expect 6 skip; expect 6 break; refuse 6 archive.dat
expect 7 archive.dat; expect 7 folder
echo "completion offers commands, options and files"
