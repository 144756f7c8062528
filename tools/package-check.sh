#!/usr/bin/env bash
# Builds the Release package, installs it with apt-get and checks the installed copy: the three
# programs answer --version from /usr/bin, the desktop entry validates, the icon and the splash
# sound are where the program looks for them, the file types validate and are registered, and
# `dasheditor FILE.KXL` opens the log in the viewer under Xvfb.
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

# The file types: the installed XML builds a MIME database without a word of complaint, and the
# package's triggers have registered the types and the desktop entry as their opener.
mime=/usr/share/mime/packages/quarvelin-dash-editor.xml
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
if xmllint --noout "$mime" && cp "$mime" "$scratch/mime/packages/" &&
   out=$(XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>&1) && [ -z "$out" ] &&
   grep -qi '^50:application/x-quarvelin-log:\*\.kxl' "$scratch/mime/globs2"; then
  echo "package-check: $mime is valid"
else
  echo "package-check: $mime does not validate: ${out:-}" >&2; status=1
fi
for type in log config map; do
  [ -s "/usr/share/mime/application/x-quarvelin-$type.xml" ] ||
    { echo "package-check: application/x-quarvelin-$type is not in the MIME database" >&2; status=1; }
  grep -q "application/x-quarvelin-$type=.*quarvelin-dash-editor.desktop" /usr/share/applications/mimeinfo.cache ||
    { echo "package-check: no opener registered for application/x-quarvelin-$type" >&2; status=1; }
done

# Opened from the desktop: `dasheditor FILE.KXL` shows the viewer holding that file.
mkdir -p "$scratch/home"
cp tests/fixtures/dragstrip.KXL "$scratch/run3.KXL"
if HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" timeout 60 xvfb-run -a -s '-screen 0 1366x768x24' \
     bash -c 'dasheditor "$1" & pid=$!
              xdotool search --sync --onlyvisible --name "Quarvelin LOGGER  - .*run3\.KXL" >/dev/null
              found=$?; kill $pid; wait $pid 2>/dev/null; exit $found' _ "$scratch/run3.KXL"; then
  echo "package-check: dasheditor run3.KXL opened the log in the viewer"
else
  echo "package-check: dasheditor run3.KXL did not show the log in the viewer" >&2; status=1
fi
[ "$status" -eq 0 ] && echo "package-check: the installed package is sound"
exit "$status"
