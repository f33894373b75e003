#!/usr/bin/env bash
# Installs the build, stripped, into a temporary DESTDIR and checks what lands there: the
# program, the menu launcher, the desktop entry, icons, AppStream metadata, the manual
# page and Debian's copyright and changelog, and nothing of the tests or benchmarks.
# The desktop entry and the metadata must pass their validators, the manual page must
# render without warnings. Then installs into a plain prefix and uninstalls by the
# install manifest, as the README says.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
fail() { echo "FAIL: $*" >&2; exit 1; }

record() { cat "$build/install_manifest.txt" 2>/dev/null || echo "(none)"; }
before=$(record)
DESTDIR="$dest" cmake --install "$build" --component Unspecified --prefix /usr --strip >/dev/null
id=org.kelvaro.Kelvaro
share="$dest/usr/share"
entry="$share/applications/$id.desktop"
expected=(
  "usr/bin/kelvaro"
  "usr/libexec/kelvaro/kelvaro-launch"
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  "usr/share/man/man1/kelvaro.1.gz"
  "usr/share/doc/kelvaro/copyright"
  "usr/share/doc/kelvaro/changelog.gz"
  "usr/share/kelvaro/translations/kelvaro_en.qm"
  "usr/share/kelvaro/translations/kelvaro_ru.qm"
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [[ -f "$dest/$f" ]] || fail "not installed: /$f"
done
for f in usr/bin/kelvaro usr/libexec/kelvaro/kelvaro-launch; do
  [[ -x "$dest/$f" ]] || fail "/$f is not executable"
done
installed=$(cd "$dest" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ "$installed" == "$wanted" ]] || fail "unexpected files installed: $(comm -23 <(echo "$installed") <(echo "$wanted") | tr '\n' ' ')"

# Stripped, of the compilers' .comment section too.
sections=$(readelf -SW "$dest/usr/bin/kelvaro")
for section in .symtab .debug_info .comment; do
  if grep -qF " $section " <<<"$sections"; then fail "the installed program keeps $section"; fi
done

# Each PNG is the size its folder names.
for size in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [[ "$w" == "$size" && "$h" == "$size" ]] || fail "$png is ${w}x${h}"
done

# The menu starts the installed launcher; docks match the window by its class.
grep -qx "Exec=/usr/libexec/kelvaro/kelvaro-launch" "$entry" || fail "Exec: $(grep '^Exec=' "$entry")"
grep -qx "StartupWMClass=kelvaro" "$entry" || fail "StartupWMClass: $(grep '^StartupWMClass=' "$entry" || true)"
grep -qx "Icon=$id" "$entry" || fail "Icon is not $id"
grep -qx 'exec "/usr/bin/kelvaro" "$@"' "$dest/usr/libexec/kelvaro/kelvaro-launch" ||
  fail "the launcher doesn't start /usr/bin/kelvaro"
desktop-file-validate "$entry" || fail "desktop-file-validate"
out=$(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
# Errors (E:) and warnings (W:) fail; pedantic notes (P:) and info (I:) don't.
if grep -qE '^[EW]:' <<<"$out"; then fail "appstreamcli: $out"; fi

# The compressed files: gzip at its best (XFL 2), no file name and no time stamp in the
# header (FLG 0, MTIME 0), so that they come out the same from every build.
for gz in "$share/man/man1/kelvaro.1.gz" "$share/doc/kelvaro/changelog.gz"; do
  gzip -t "$gz" || fail "$gz is no gzip file"
  header=$(od -An -tu1 -N10 "$gz" | xargs)
  read -r -a byte <<<"$header"
  [[ "${byte[3]}" == 0 ]] || fail "$gz: header flags ${byte[3]} (a file name kept?)"
  [[ "${byte[4]}${byte[5]}${byte[6]}${byte[7]}" == 0000 ]] || fail "$gz: a time stamp in the header"
  [[ "${byte[8]}" == 2 ]] || fail "$gz: not compressed at -9 (XFL ${byte[8]})"
done

# The manual page renders without a warning and says what the README promises.
man=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/kelvaro.1.gz" 2>"$work/man.err") ||
  fail "man: $(cat "$work/man.err")"
[[ ! -s "$work/man.err" ]] || fail "man warns: $(cat "$work/man.err")"
for words in "NAME" "kelvaro - measure" "--seed N" "--report FILE.pdf" "TestFile.txt" "TempFile1.txt" "TempFile2.txt" \
             "little-endian" "exclusive lock" ".cache/kelvaro" "XDG_CACHE_HOME" "kelvaro $version"; do
  grep -qF -- "$words" <<<"$man" || fail "the manual page lacks \"$words\""
done

# Debian's changelog: its latest entry is this version; the copyright file is
# machine-readable and points at the GPL the system holds.
gunzip -c "$share/doc/kelvaro/changelog.gz" >"$work/changelog"
[[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" == "$version" ]] ||
  fail "changelog version $(dpkg-parsechangelog -l "$work/changelog" -S Version), expected $version"
copyright="$share/doc/kelvaro/copyright"
head -1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "copyright is not machine-readable: $(head -1 "$copyright")"
grep -qx "License: GPL-3.0-or-later" "$copyright" || fail "copyright names no GPL-3.0-or-later"
grep -qF "/usr/share/common-licenses/GPL-3" "$copyright" || fail "copyright doesn't point at common-licenses"
[[ -f /usr/share/common-licenses/GPL-3 ]] || fail "no /usr/share/common-licenses/GPL-3 on this system"

# Install into a prefix of its own, then uninstall with the README's command: nothing
# but empty folders stays behind. Every install here names the install rules' component,
# so its manifest is install_manifest_Unspecified.txt and the build folder's
# install_manifest.txt, the record of a real install, stays as it was.
prefix=$work/prefix
cmake --install "$build" --component Unspecified --prefix "$prefix" >/dev/null
manifest="$build/install_manifest_Unspecified.txt"
[[ "$(sort "$manifest")" == "$(find "$prefix" -type f | sort)" ]] ||
  fail "install_manifest.txt lists other files than were installed"
xargs -d '\n' rm -f -- <"$manifest"
left=$(find "$prefix" -not -type d)
[[ -z "$left" ]] || fail "left after uninstalling: $left"
[[ "$(record)" == "$before" ]] || fail "install_manifest.txt was rewritten"
echo ok
