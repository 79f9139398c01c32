#!/usr/bin/env bash
# tessaly-cli as git's merge driver and diff command, in a repository of the test's own: two
# branches that edit different fingerprints of one file and the same fingerprint in different
# fields merge cleanly; the same field edited on both sides conflicts and keeps both versions;
# `git diff` shows fingerprints, also for a file git has not had before.
# Usage: git_driver_test.sh TESSALY_CLI
set -euo pipefail
tool=$(realpath "$1")
command -v git >/dev/null || { echo "git is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing of the user's is read: a home, git configuration and editor settings of our own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config GIT_CONFIG_GLOBAL=$work/home/.gitconfig
export GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.org
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.org
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE GIT_EXTERNAL_DIFF
mkdir -p "$HOME"
: >"$GIT_CONFIG_GLOBAL"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# fingerprint NAME OS_NAME [OS_VENDOR [COMMENTS]]
fingerprint() {
  printf '    <fingerprint name="%s" os_name="%s" os_vendor="%s" comments="%s"><dns_tests>' "$1" "$2" "${3-}" "${4-}"
  printf '<test weight="1" matchtype="exact" dns="%s"/></dns_tests></fingerprint>\n' "$1.example"
}
# fp_file FINGERPRINT-LINES...
fp_file() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<!-- team fingerprints -->\n'
  printf '<DNS created="2026-01-01" last_updated="2026-01-01" author="team@example.org" '
  printf 'last_edited_by="team@example.org" last_edited_with="Tessaly">\n<fingerprints>\n'
  printf '%s' "$@"
  printf '</fingerprints>\n</DNS>\n'
}

git init -q -b main "$work/repo"
cd "$work/repo"
git config merge.tessaly.name "Tessaly fingerprint files"
git config merge.tessaly.driver "'$tool' merge %O %A %B"
git config diff.tessaly.command "'$tool' diff"
echo '*.xml diff=tessaly merge=tessaly' >.gitattributes

fp_file "$(fingerprint a Linux)" "$(fingerprint b Win)" "$(fingerprint c BSD)" >fp.xml
git add .gitattributes fp.xml
git commit -q -m base
git tag base

git switch -q -c theirs
fp_file "$(fingerprint a 'Linux 6')" "$(fingerprint b Win)" "$(fingerprint c BSD '' 'from theirs')" \
  "$(fingerprint d Plan9)" >fp.xml
git commit -q -am theirs

git switch -q main
fp_file "$(fingerprint a Linux)" "$(fingerprint b Windows)" "$(fingerprint c BSD Vendor)" >fp.xml
git commit -q -am ours

# git diff through the diff command: a changed file, then one new to git (/dev/null).
diff <(git diff base main -- fp.xml) - <<'EOF' || fail "git diff of two commits"
diff --tessaly a/fp.xml b/fp.xml
~ b
    OS Name: "Win" -> "Windows"
~ c
    OS Vendor: "" -> "Vendor"
EOF
empty_tree=$(git hash-object -t tree /dev/null)
diff <(git diff "$empty_tree" base -- fp.xml) - <<'EOF' || fail "git diff of an added file"
diff --tessaly a/fp.xml b/fp.xml
+ a
+ b
+ c
EOF

# Different fingerprints, and different fields of one fingerprint: a clean merge.
git merge -q --no-edit theirs >"$work/merge.log" 2>&1 || { cat "$work/merge.log" >&2; fail "the clean merge"; }
fp_file "$(fingerprint a 'Linux 6')" "$(fingerprint b Windows)" "$(fingerprint c BSD Vendor 'from theirs')" \
  "$(fingerprint d Plan9)" >"$work/expected.xml"
"$tool" diff --stamps "$work/expected.xml" fp.xml || fail "the merged file differs from the expected one"
head -c 3 fp.xml | od -An -tx1 | grep -q 'ef bb bf' || fail "the merged file is not in the editor's layout"
grep -q -- '<!-- team fingerprints -->' fp.xml || fail "the comment line was lost"
[ -z "$(git status --porcelain)" ] || fail "the clean merge left changes: $(git status --porcelain)"

# The same field changed on both sides: a conflict that keeps both versions.
git switch -q -c left
sed -i 's/os_name="Windows"/os_name="Left"/' fp.xml
git commit -q -am left
git switch -q -c right main
sed -i 's/os_name="Windows"/os_name="Right"/' fp.xml
git commit -q -am right
git switch -q left
if git merge --no-edit right >"$work/conflict.log" 2>&1; then
  fail "the conflicting merge succeeded"
fi
grep -qF 'conflict: b: OS Name changed differently on both sides; their version is "b (theirs)"' \
  "$work/conflict.log" || { cat "$work/conflict.log" >&2; fail "no conflict line"; }
[ "$(git status --porcelain fp.xml)" = "UU fp.xml" ] || fail "fp.xml is not marked as conflicting"
diff <("$tool" diff "$work/expected.xml" fp.xml) - <<'EOF' || fail "the conflicting merge lost a version"
~ b
    OS Name: "Windows" -> "Left"
+ b (theirs)
EOF
grep -q 'name="b (theirs)" os_name="Right"' fp.xml || fail "their version is not kept"
xmllint --noout fp.xml || fail "the conflicting merge broke the file"
"$tool" resave fp.xml "$work/reread.xml" || fail "the conflicting merge's file does not open"
echo "git merge driver and diff command work"
