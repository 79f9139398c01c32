#!/usr/bin/env bash
# Fails when a file under src/core includes a QtGui or QtWidgets header. Qt's include root
# would let "#include <QtWidgets/QWidget>" compile in the core, so the build alone can't tell.
# Usage: check_core_includes.sh QT_HEADERS_ROOT   (the folder that holds QtCore/, QtGui/, ...)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$1
if [ ! -d "$root/QtCore" ]; then
  echo "No Qt headers under \"$root\"." >&2
  exit 1
fi
status=0
while IFS=: read -r file line include; do
  header=$(sed -E 's/.*#\s*include\s*[<"]([^>"]+)[>"].*/\1/' <<<"$include")
  case $header in
    QtGui/* | QtWidgets/*) found=$header ;;
    */*) continue ;;
    *)
      found=""
      for module in QtGui QtWidgets; do
        [ -e "$root/$module/$header" ] && found="$module/$header"
      done
      ;;
  esac
  if [ -n "$found" ]; then
    echo "$file:$line: the core must not include $found" >&2
    status=1
  fi
done < <(grep -rnE '^\s*#\s*include\s*[<"]Q' src/core || true)
[ $status -eq 0 ] && echo "src/core includes no QtGui or QtWidgets header."
exit $status
