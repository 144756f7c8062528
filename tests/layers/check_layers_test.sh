#!/usr/bin/env bash
# The layering check passes on the tree and fails on each planted wrong-way include.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
check="$src/tools/check-layers.sh"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

"$check" "$src" >/dev/null || { echo "FAIL: the tree itself breaks the layering"; exit 1; }

plant() { # file line: copies the tree, adds the line, expects the check to fail naming the file
  rm -rf "$work/t"; mkdir -p "$work/t"; cp -r "$src/core" "$src/ui" "$src/sim" "$src/cli" "$work/t/"
  echo "$2" >>"$work/t/$1"
  if out=$("$check" "$work/t" 2>&1); then
    echo "FAIL: '$2' in $1 was not caught"; exit 1
  fi
  grep -q "$1" <<<"$out" || { echo "FAIL: the report does not name $1: $out"; exit 1; }
  echo "ok: '$2' in $1 caught"
}
plant core/base/ByteText.h '#include <QWidget>'
plant core/port/SerialPort.cpp '#include <QtWidgets/QMessageBox>'
plant core/logs/LogFile.cpp '#include <QPainter>'
plant core/link/LivePoll.h '#include "ui/shell/MainWindow.h"'
plant core/config/MapFile.cpp '#include "app/Editor.h"'
plant ui/viewer/LogViewer.cpp '#include "sim/DashSimulator.h"'
plant ui/shell/MainWindow.cpp '#include "app/WindowOpener.h"'
plant sim/LiveScreens.cpp '#include "ui/shell/DashFace.h"'
plant cli/CsvWriter.cpp '#include "sim/DashSimulator.h"'
# Inside core: formats below the link, the link below the workflows, the viewer's logic apart.
plant core/config/ConfigImage.cpp '#include "core/link/ProgrammingLink.h"'
plant core/link/LivePoll.cpp '#include "core/work/BurnJob.h"'
plant core/logs/LogFile.h '#include "core/chart/ChartData.h"'
plant core/chart/RunAlignment.cpp '#include "core/library/LibraryIndex.h"'
plant core/base/ByteText.cpp '#include "core/port/SerialPort.h"'
