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

# hardening-no-fortify-functions: the binary calls read() only into 4-byte values of
# known size, which _FORTIFY_SOURCE checks at compile time, so no __read_chk is left
# for lintian to see.
allowed=(hardening-no-fortify-functions)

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

lintian --no-cfg --pedantic --display-info --fail-on none "$deb" >"$work/lintian.out" 2>"$work/lintian.err" ||
  fail "lintian failed to run: $(cat "$work/lintian.err")"
cat "$work/lintian.out"
bad=$(grep -E '^[EWIPX]: ' "$work/lintian.out" | while read -r kind package tag rest; do
  case "$kind" in
    E:|W:) echo "$kind $tag $rest" ;;
    *) [[ " ${allowed[*]} " == *" $tag "* ]] || echo "$kind $tag $rest" ;;
  esac
done)
[[ -z "$bad" ]] || fail "lintian: $bad"
echo ok
