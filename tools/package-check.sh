#!/usr/bin/env bash
# Builds the Release package, installs it with apt-get and checks the installed copy: the three
# programs answer --version from /usr/bin, the desktop entry validates, the icon and the splash
# sound are where the program looks for them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PACKAGE_BUILD:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDASH_TESTS=OFF -DDASH_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/quarvelin-dash-editor_*.deb
(cd "$build" && cpack -G DEB)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/quarvelin-dash-editor_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package-check: $deb was not made" >&2; ls "$build"/*.deb >&2 || true; exit 1; }
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# --reinstall: a package of the same version already installed is replaced by this build.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --reinstall "$(realpath "$deb")"

status=0
for program in dasheditor dashctl dashsim; do
  line=$(env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$program" --version) ||
    { echo "package-check: /usr/bin/$program --version failed" >&2; status=1; continue; }
  echo "$line"
  [[ "$line" == "$program $version" ]] ||
    { echo "package-check: /usr/bin/$program --version says \"$line\", not \"$program $version\"" >&2; status=1; }
done
desktop-file-validate /usr/share/applications/quarvelin-dash-editor.desktop || status=1
for f in /usr/share/icons/hicolor/scalable/apps/quarvelin-dash-editor.svg \
         /usr/share/quarvelin-dash-editor/driveby.wav; do
  [ -s "$f" ] || { echo "package-check: $f is missing" >&2; status=1; }
done
[ "$status" -eq 0 ] && echo "package-check: the installed package is sound"
exit "$status"
