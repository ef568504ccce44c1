#!/usr/bin/env bash
# The installation a Linux user gets: cmake --install lays the program, its libraries, its
# resources and its desktop files out under a prefix; the desktop entry and the AppStream data
# pass their validators (where installed); cpack makes a Debian package that declares its
# runtime dependencies; the package extracted into a scratch root starts headless there, with no
# hint of the source tree, and writes its screenshot.
# usage: package_test.sh BUILD-FOLDER
set -uo pipefail
build=${1:?usage: package_test.sh BUILD-FOLDER}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/gox-package.XXXXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# 1. cmake --install: the usual layout, and run paths that stay inside the prefix.
prefix="$tmp/prefix"
if ! cmake --install "$build" --prefix "$prefix" --strip >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  fail "cmake --install failed"
fi
for f in bin/miratholm lib/miratholm/libtsholm.so lib/miratholm/libcaholm.so lib/miratholm/libSecuComp.so \
         lib/miratholm/libsimpeers.so share/miratholm/default/gox.ini share/miratholm/strings/zh-TW.txt \
         share/miratholm/icons/2.png share/applications/miratholm.desktop share/metainfo/miratholm.metainfo.xml \
         share/icons/hicolor/16x16/apps/miratholm.png share/icons/hicolor/256x256/apps/miratholm.png; do
  [ -e "$prefix/$f" ] || fail "cmake --install left out $f"
done
[ -e "$prefix/share/miratholm/desktop" ] && fail "the desktop files went into share/miratholm"
[ -e "$prefix/share/miratholm/README.md" ] && fail "a README went into share/miratholm"
# Every installed library or program finds ours in lib/miratholm, never in the build folder.
while IFS= read -r -d '' elf; do
  head -c 4 "$elf" | grep -q ELF || continue
  runpath=$(readelf -d "$elf" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  case "$elf" in
    */bin/*) want='$ORIGIN/../lib/miratholm' ;;
    *) want='$ORIGIN' ;;
  esac
  [ "$runpath" = "$want" ] || fail "${elf#"$prefix"/} has run path '$runpath', not '$want'"
  # What it links resolves inside the prefix or the system, nothing from the build.
  if ldd "$elf" 2>/dev/null | grep -E "not found|$build" >"$tmp/ldd"; then
    fail "${elf#"$prefix"/} links outside the installation: $(tr '\n' ' ' <"$tmp/ldd")"
  fi
done < <(find "$prefix/bin" "$prefix/lib" -type f -print0)

# 2. The desktop entry and the AppStream data, by their own validators.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/miratholm.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/miratholm.metainfo.xml" >"$tmp/as.log" 2>&1 ||
    { cat "$tmp/as.log" >&2; fail "appstreamcli validate"; }
else
  echo "appstreamcli is not installed: the AppStream data is not validated"
fi
grep -q '^MimeType=.*x-scheme-handler/miratholm;' "$prefix/share/applications/miratholm.desktop" ||
  fail "the desktop entry does not handle miratholm: links"
# The desktop icons are the program's own icon resource in the theme's sizes.
if [ -n "${GOX_SOURCE_DIR:-}" ]; then
  python3 "$GOX_SOURCE_DIR/scripts/draw-desktop-icons" --check ||
    fail "the hicolor icons are not those scripts/draw-desktop-icons draws from resources/icons/2.png"
fi

# 3. The Debian package, with its runtime dependencies declared.
if ! (cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1); then
  cat "$tmp/cpack.log" >&2
  fail "cpack -G DEB failed"
fi
deb=$(find "$tmp/pkg" -maxdepth 1 -name 'miratholm_*.deb' | head -n 1)
if [ -z "$deb" ]; then
  fail "cpack wrote no miratholm_*.deb"
else
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in libc6 libx11-6 fonts-noto-cjk; do
    case "$depends" in *"$need"*) ;; *) fail "the package does not depend on $need (Depends: $depends)" ;; esac
  done
  root="$tmp/root"
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
  exe="$root/usr/bin/miratholm"
  # 4. The extracted program, started as a user would: from elsewhere, without the source tree.
  version=$(cd / && env -u GOX_SOURCE_DIR -u GOX_BINARY_DIR -u MIRATHOLM_RESOURCES -u LD_LIBRARY_PATH \
            -u GOX_LIBRARY_PATH "$exe" --version 2>&1)
  [ "$version" = "miratholm $(dpkg-deb -f "$deb" Version)" ] || fail "--version printed '$version'"
  shot="$tmp/shot.png"
  (cd / && env -u GOX_SOURCE_DIR -u GOX_BINARY_DIR -u MIRATHOLM_RESOURCES -u LD_LIBRARY_PATH -u GOX_LIBRARY_PATH \
     -u DISPLAY "$exe" --headless --screenshot "$shot" --data "$tmp/data") >"$tmp/run.log" 2>&1
  rc=$?
  [ $rc -eq 0 ] || { tail -n 20 "$tmp/run.log" >&2; fail "the extracted program exited with $rc"; }
  if [ "$(head -c 4 "$shot" 2>/dev/null | tail -c 3)" != PNG ]; then
    fail "the extracted program wrote no screenshot"
  fi
  [ -e "$tmp/data/gox.ini" ] || fail "the extracted program did not seed its data root"
fi

[ $failures -eq 0 ] && echo "package test: all passed"
[ $failures -eq 0 ]
