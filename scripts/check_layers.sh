#!/usr/bin/env bash
# Fails when an include under src/ points up the layers or folders include each other in a
# cycle, naming the offending include. A folder may include its own files, folders of a lower
# layer, and folders of its own layer as long as no cycle forms.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The layers, from the bottom.
declare -A layer=(
  [core/text]=0
  [core/platform]=1
  [core/model]=2 [core/settings]=2 [core/refdata]=2
  [core/lists]=3 [core/net]=3
  [gui/widgets]=4 [gui/platform]=4
  [gui/dialogs]=5
  [gui/window]=6
  [app]=7 [cli]=7
)

folder_of() {
  case $1 in
    core/* | gui/*) cut -d/ -f1-2 <<<"$1" ;;
    *) cut -d/ -f1 <<<"$1" ;;
  esac
}

status=0
declare -A edges=()
while IFS=: read -r file line include; do
  target=$(sed -E 's/.*#\s*include\s*"([^"]+)".*/\1/' <<<"$include")
  [ -f "$target" ] || continue # a header of the folder itself, included by its short name
  from=$(folder_of "$file")
  to=$(folder_of "$target")
  [ "$from" = "$to" ] && continue
  for known in "$from" "$to"; do
    if [ -z "${layer[$known]+set}" ]; then
      echo "src/$file:$line: folder $known has no layer in scripts/check_layers.sh" >&2
      status=1
    fi
  done
  [ -n "${layer[$from]+set}" ] && [ -n "${layer[$to]+set}" ] || continue
  if [ "${layer[$to]}" -gt "${layer[$from]}" ]; then
    echo "src/$file:$line: $from includes $to, a higher layer: $target" >&2
    status=1
  fi
  edges["$from>$to"]="src/$file:$line: $target"
done < <(grep -rnE '^\s*#\s*include\s*"' --include='*.h' --include='*.cpp' .| sed 's#^\./##')

# Sideways edges within a layer must not form a cycle: with no edge upward, a cycle can only
# join folders of one layer, so checking each pair and each three-folder ring of a layer is
# enough for the few folders a layer has.
for edge in "${!edges[@]}"; do
  from=${edge%>*}
  to=${edge#*>}
  if [ -n "${edges["$to>$from"]+set}" ] && [[ $from < $to ]]; then
    echo "${edges[$edge]} and ${edges["$to>$from"]}: $from and $to include each other" >&2
    status=1
  fi
  for third in "${!layer[@]}"; do
    if [ -n "${edges["$to>$third"]+set}" ] && [ -n "${edges["$third>$from"]+set}" ] && [[ $from < $to && $from < $third ]]; then
      echo "${edges[$edge]}: $from, $to and $third include each other in a ring" >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "The folders keep their layers."
exit $status
