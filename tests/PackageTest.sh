#!/usr/bin/env bash
# Builds the Debian package from the build with CPack, into a temporary folder, and checks
# it with lintian --pedantic: any error or warning fails, and so does any info or
# pedantic tag but the ones named below, each with the reason it stays. The package's
# data part is xz, and the build folder's install_manifest.txt is left as it was.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# hardening-no-fortify-functions: of the functions lintian counts (those with a
# fortified variant), the binary calls readlinkat and read only (the command line's
# read of its signal socket), each into a buffer of known size, which _FORTIFY_SOURCE
# checks at compile time, so no __read_chk is left for lintian to see (the sort's
# reads and writes go through syscall). Checked below.
allowed=(hardening-no-fortify-functions)
fortifiable=(read readlinkat)

# cpack installs from the build too, but must leave the record of a real install alone.
record() { cat "$build/install_manifest.txt" 2>/dev/null || echo "(none)"; }
before=$(record)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
[[ "$(record)" == "$before" ]] || fail "cpack rewrote install_manifest.txt"
debs=("$work"/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}
members=$(ar t "$deb" | tr '\n' ' ')
[[ "$members" == "debian-binary control.tar.gz data.tar.xz " ]] || fail "package members: $members"

# What the package names for the program to work that its libraries don't say: Qt's
# SVG icon engine, a plugin, in the package that holds it here (the program links
# nothing of Qt Svg), and Qt's Wayland plugin recommended.
field() { dpkg-deb --field "$deb" "$1"; }
names() { tr ',|' '\n\n' | sed -E 's/^ *([^ (]+).*/\1/' | sort -u; }
svg_icon=$(dpkg-query --search '*/qt6/plugins/iconengines/libqsvgicon.so' | head -n 1 | cut -d: -f1)
[[ -n "$svg_icon" ]] || fail "no package here holds Qt's SVG icon engine"
field Depends | names | grep -qx "$svg_icon" || fail "Depends doesn't name $svg_icon: $(field Depends)"
field Recommends | names | grep -qx qt6-wayland || fail "Recommends doesn't name qt6-wayland: $(field Recommends)"
# Highway's sort library (the chunks sorted in memory), in the package that holds it
# here, named by the shared libraries' dependencies.
hwy=$(dpkg-query --search '*/libhwy_contrib.so.*' | head -n 1 | cut -d: -f1)
[[ -n "$hwy" ]] || fail "no package here holds Highway's libhwy_contrib"
field Depends | names | grep -qx "$hwy" || fail "Depends doesn't name $hwy: $(field Depends)"
dpkg-deb --extract "$deb" "$work/root"
binary="$work/root/usr/bin/kelvaro"
# The English translation, where the program looks for it beside its prefix's bin.
qm="$work/root/usr/share/kelvaro/translations/kelvaro_en.qm"
[[ -s "$qm" ]] || fail "the package has no /usr/share/kelvaro/translations/kelvaro_en.qm"
# Qt SVG's generator writes the chart's SVG export: the program links it, and Depends
# names its package through the shared libraries as well as for the icon engine.
readelf -dW "$binary" | grep -q 'NEEDED.*libQt6Svg' || fail "the program doesn't link Qt Svg, which the SVG export needs"
# The imports lintian counts for the tag allowed above: exactly the ones named there.
counted=$(nm -D --undefined-only "$binary" | awk '{ sub(/@.*/, "", $2); print $2 }' |
          grep -Fxf /usr/share/lintian/data/binaries/hardened-functions | sort | tr '\n' ' ')
[[ "$counted" == "${fortifiable[*]} " ]] || fail "functions with a fortified variant called: $counted"

lintian --no-cfg --pedantic --display-info --fail-on none "$deb" >"$work/lintian.out" 2>"$work/lintian.err" ||
  fail "lintian failed to run: $(cat "$work/lintian.err")"
cat "$work/lintian.out"
bad=$({ grep -E '^[EWIPX]: ' "$work/lintian.out" || true; } | while read -r kind package tag rest; do
  case "$kind" in
    E:|W:) echo "$kind $tag $rest" ;;
    *) [[ " ${allowed[*]} " == *" $tag "* ]] || echo "$kind $tag $rest" ;;
  esac
done)
[[ -z "$bad" ]] || fail "lintian: $bad"
echo ok
