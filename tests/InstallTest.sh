#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there: the program,
# its desktop entry, icons and AppStream metadata, and nothing of the tests or benchmarks.
# The desktop entry and the metadata must pass their validators.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
id=org.kelvaro.Kelvaro
share="$dest/usr/share"
expected=(
  "usr/bin/kelvaro"
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  "usr/share/doc/kelvaro/LICENSE"
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [[ -f "$dest/$f" ]] || fail "not installed: /$f"
done
[[ -x "$dest/usr/bin/kelvaro" ]] || fail "the program is not executable"
installed=$(cd "$dest" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ "$installed" == "$wanted" ]] || fail "unexpected files installed: $(comm -23 <(echo "$installed") <(echo "$wanted") | tr '\n' ' ')"

# Each PNG is the size its folder names.
for size in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [[ "$w" == "$size" && "$h" == "$size" ]] || fail "$png is ${w}x${h}"
done

grep -qx "Exec=kelvaro" "$share/applications/$id.desktop" || fail "Exec is not kelvaro"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "Icon is not $id"
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
out=$(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
# Errors (E:) and warnings (W:) fail; pedantic notes (P:) and info (I:) don't.
if grep -qE '^[EW]:' <<<"$out"; then fail "appstreamcli: $out"; fi
echo ok
