#!/usr/bin/env bash
# Runs a command on a 1366x768 X display under a real window manager (openbox) whose panel-like
# margin keeps 32 pixels at the bottom, as a laptop's taskbar does: windows get a title bar and
# borders and a smaller free area, unlike bare Xvfb.
#   tools/with-window-manager.sh COMMAND [ARG...]
set -euo pipefail
command -v openbox >/dev/null || { echo "with-window-manager: openbox is not installed (tools/deps.sh)" >&2; exit 1; }
rc=$(mktemp --suffix=.xml)
trap 'rm -f "$rc"' EXIT
cat >"$rc" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>32</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
export WM_RC=$rc
exec xvfb-run -a -s '-screen 0 1366x768x24' bash -c '
  wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  # The display may refuse the first client for a moment: try the window manager again.
  for _ in 1 2 3 4 5; do
    openbox --config-file "$WM_RC" 2>/dev/null & wm=$!
    for _ in $(seq 30); do wm_up && break; kill -0 $wm 2>/dev/null || break; sleep 0.1; done
    wm_up && break
    sleep 0.5
  done
  wm_up || { echo "with-window-manager: openbox did not start" >&2; exit 1; }
  QT_QPA_PLATFORM=xcb "$@"; status=$?
  kill $wm 2>/dev/null; exit $status' _ "$@"
