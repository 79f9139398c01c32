#!/usr/bin/env bash
# Fails when the COMMANDS of the man page differ from the commands `tessaly-cli --help` lists
# or from their usage lines (`tessaly-cli help COMMAND`), in name, arguments or order.
# Usage: check_man_page.sh TESSALY_CLI MAN_PAGE
set -euo pipefail
tool=$1 page=$2

# The line after each .TP of the COMMANDS section, with the font escapes taken out.
from_page=$(awk '/^\.SH/ { section = $0; next }
                 section ~ /COMMANDS/ && previous == ".TP" { print }
                 { previous = $0 }' "$page" |
  sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' | grep -v '^help ')

from_tool=$("$tool" --help | awk '/^Commands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }' |
  while read -r command; do
    "$tool" help "$command" | head -n 1 | sed 's/^Usage: tessaly-cli //'
  done)

if [ "$from_page" != "$from_tool" ]; then
  echo "The man page's commands differ from tessaly-cli --help:" >&2
  diff <(echo "$from_page") <(echo "$from_tool") >&2
  exit 1
fi
