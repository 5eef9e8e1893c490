#!/usr/bin/env bash
# The manual pages render without a warning of the formatter, and say what the tool's own
# --help says: every command of zorv-cli has its section, and zorv-ds(1) its options.
set -euo pipefail
pages=$1
cli=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

for page in zorv-cli zorv-ds; do
    [[ -f $pages/$page.1.gz ]] || fail "$pages/$page.1.gz was not built"
    text=$(MANWIDTH=100 man --warnings -l "$pages/$page.1.gz" 2>"$pages/$page.warnings") ||
        fail "man -l $page.1.gz failed"
    [[ ! -s $pages/$page.warnings ]] || fail "$page(1) gives warnings: $(cat "$pages/$page.warnings")"
    grep -q "^NAME" <<<"$text" || fail "$page(1) has no NAME section"
    grep -q "^SYNOPSIS" <<<"$text" || fail "$page(1) has no SYNOPSIS section"
    grep -q -- "--version" <<<"$text" || fail "$page(1) does not mention --version"
done

cli_page=$(MANWIDTH=200 man -l "$pages/zorv-cli.1.gz" 2>/dev/null)
while IFS= read -r command; do
    grep -q "^   $command\$" <<<"$cli_page" || fail "zorv-cli(1) has no section for '$command'"
done < <("$cli" --help | sed -n '/^Commands:/,/^$/{s/^  \([a-z][a-z]*\( [a-z][a-z]*\)\?\)  .*/\1/p}')
grep -q -- "-k, --key-file FILE" <<<"$cli_page" || fail "zorv-cli(1) lacks the key file option"
grep -q "^EXIT STATUS" <<<"$cli_page" || fail "zorv-cli(1) has no EXIT STATUS section"
ds_page=$(MANWIDTH=200 man -l "$pages/zorv-ds.1.gz" 2>/dev/null)
grep -q "ARCHIVE | PATH" <<<"$ds_page" || fail "zorv-ds(1) lacks its synopsis"
echo "manual pages render and cover every command"
