#!/usr/bin/env bash
# Installs a configured build into a temporary DESTDIR, moves the installation to another
# prefix and checks that it works there, validates the desktop entry and the metainfo,
# tries the bash completion, and builds, lists and lints the Debian package.
# Usage: scripts/check_install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$(dirname "$0")/..")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
expected=(
  bin/tessaly bin/tessaly-cli
  share/tessaly/DHCPOptions.def share/tessaly/Vendors.def share/tessaly/Tessaly.def share/tessaly/tessaly.txt
  share/applications/tessaly.desktop
  share/icons/hicolor/scalable/apps/tessaly.svg share/icons/hicolor/48x48/apps/tessaly.png
  share/man/man1/tessaly.1.gz share/man/man1/tessaly-cli.1.gz
  share/bash-completion/completions/tessaly-cli share/doc/tessaly/copyright share/doc/tessaly/changelog.gz
)
for file in "${expected[@]}"; do
  [ -f "$stage/root/usr/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
desktop-file-validate "$stage/root/usr/share/applications/tessaly.desktop"
metainfo=("$stage"/root/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || { echo "no single metainfo file" >&2; exit 1; }
appstreamcli validate --no-net "${metainfo[0]}"

# A relocated installation runs and finds its shipped data.
mv "$stage/root/usr" "$stage/moved"
prefix=$stage/moved
"$prefix/bin/tessaly-cli" --version | head -n 1
QT_QPA_PLATFORM=offscreen "$prefix/bin/tessaly" --version | head -n 1
[ "$("$prefix/bin/tessaly-cli" lookup "$prefix/share/tessaly/DHCPOptions.def" 53)" = "DHCP Msg Type" ]
"$prefix/bin/tessaly-cli" convert oui "$source/tests/fixtures/refdata/oui.txt" "$stage/vendors.def"
[ "$("$prefix/bin/tessaly-cli" vendor "$stage/vendors.def" 00:22:72:01:02:03)" = "American Micro-Fuel Device Corp." ]

# The completion offers the tool's commands and a command's options.
completions=$(PATH="$prefix/bin:$PATH" bash -c '
  source "$1/share/bash-completion/completions/tessaly-cli"
  COMP_WORDS=(tessaly-cli re); COMP_CWORD=1; _tessaly_cli; echo "${COMPREPLY[*]}"
  COMP_WORDS=(tessaly-cli resave --a); COMP_CWORD=2; _tessaly_cli; echo "${COMPREPLY[*]}"' _ "$prefix")
[ "$completions" = $'resave\n--author' ] || { echo "bash completion offered: $completions" >&2; exit 1; }

# The Debian package, its runtime dependencies and its content.
(cd "$build" && cpack -G DEB -B "$stage/package" >/dev/null)
package=$(ls "$stage"/package/tessaly_*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
libraries=(libqt6core6 libqt6gui6 libqt6widgets6 libpugixml libpcre2-16 libssl3)
# curl is linked only once a program calls it (the linker drops unused libraries).
readelf -d "$prefix/bin/tessaly" | grep -q 'NEEDED.*libcurl' && libraries+=(libcurl4)
for library in "${libraries[@]}"; do
  grep -q "$library" <<<"$depends" || { echo "$(basename "$package") does not depend on $library" >&2; exit 1; }
done
dpkg-deb -c "$package"
# No error and no warning; the informational tags (hardening flags a distribution's own build
# sets, the release notes beside the data) are listed, not fatal.
lintian --fail-on error,warning "$package"
echo "Install checks passed: $(basename "$package")"
