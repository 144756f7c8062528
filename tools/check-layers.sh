#!/usr/bin/env bash
# Layering check: dependencies run one way, app -> ui -> core.
#   core/ may include only Qt Core, SerialPort and Sql, the standard library and core/ itself,
#     and inside core each folder only the folders below it (the table `below`);
#   ui/ may include core/ and ui/, never app/, sim/ or cli/;
#   sim/ may include core/ and itself; cli/, a program beside app/, core/, ui/ and itself.
# Usage: tools/check-layers.sh [TREE]   (TREE defaults to the repository root)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
qt=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
# Class headers (<QWidget>) and module headers (<QtWidgets/QWidget>) of the modules core must not use.
forbidden_qt=$(for m in QtGui QtWidgets QtPrintSupport QtMultimedia QtMultimediaWidgets QtOpenGLWidgets; do
  [ -d "$qt/$m" ] && ls "$qt/$m" | grep -v '\.h$' | sed "s|^|$m/|"
  echo "$m"
done)
fail=0
report() { echo "layering: $1"; fail=1; }

while IFS= read -r -d '' f; do
  rel=${f#"$root"/}
  while IFS= read -r line; do
    inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")
    case $inc in
      ui/* | app/* | sim/* | cli/* | tests/*) report "$rel includes \"$inc\" (core may include only core)" ;;
      Q*)
        base=${inc#*/}
        if grep -qxF -e "$inc" -e "QtWidgets/$base" -e "QtGui/$base" -e "QtPrintSupport/$base" \
             -e "QtMultimedia/$base" <<<"$forbidden_qt"; then
          report "$rel includes <$inc>, a header outside Qt Core and SerialPort"
        fi ;;
    esac
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$f" || true)
done < <(find "$root/core" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

while IFS= read -r -d '' f; do
  rel=${f#"$root"/}
  while IFS= read -r inc; do
    case $inc in
      app/* | sim/* | cli/* | tests/*) report "$rel includes \"$inc\" (ui may include only core and ui)" ;;
    esac
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" | sed -E 's/.*"([^"]+)".*/\1/' || true)
done < <(find "$root/ui" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

# The simulated dash uses core and itself only; the command-line tool also draws with ui (log report).
for side in sim cli; do
  [ -d "$root/$side" ] || continue
  while IFS= read -r -d '' f; do
    rel=${f#"$root"/}
    while IFS= read -r inc; do
      case $inc in
        core/* | "$side"/*) ;;
        ui/*) [ "$side" = cli ] || report "$rel includes \"$inc\" ($side may include only core and $side)" ;;
        */*) report "$rel includes \"$inc\" ($side may include only core and $side)" ;;
      esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" | sed -E 's/.*"([^"]+)".*/\1/' || true)
  done < <(find "$root/$side" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

# Inside core, each folder includes only itself and the folders it is built on: the formats know
# nothing of the link, the link nothing of the workflows, the workflows nothing of the viewer.
declare -A below=(
  [base]=""
  [port]="base"
  [config]="base"
  [logs]="base"
  [link]="base port config logs"
  [work]="base port config logs link"
  [chart]="base logs"
  [library]="base config logs chart work"
)
while IFS= read -r -d '' f; do
  rel=${f#"$root"/}
  dir=${rel#core/}
  dir=${dir%%/*}
  if [ -z "${below[$dir]+set}" ]; then
    report "$rel is in core/$dir, a folder the layering does not know (add it to check-layers.sh)"
    continue
  fi
  while IFS= read -r inc; do
    case $inc in core/*) ;; *) continue ;; esac
    to=${inc#core/}
    to=${to%%/*}
    [ "$to" = "$dir" ] && continue
    grep -qw -- "$to" <<<"${below[$dir]}" && continue
    report "$rel includes \"$inc\" (core/$dir may include only core/$dir${below[$dir]:+ and core/{${below[$dir]// /,}}})"
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" | sed -E 's/.*"([^"]+)".*/\1/' || true)
done < <(find "$root/core" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -print0)

[ $fail -eq 0 ] && echo "layering: core, ui, sim and cli include only what their layer allows"
exit $fail
