#!/usr/bin/env bash
# The link-byte check passes on the tree, fails on each planted bare protocol byte and lets the
# planted data values that only look like one through.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
check="$src/tools/check-link-bytes.sh"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

"$check" "$src" >/dev/null || { echo "FAIL: the tree itself has bare link bytes"; "$check" "$src"; exit 1; }

copy() { rm -rf "$work/t"; mkdir -p "$work/t"; cp -r "$src/core" "$src/cli" "$src/sim" "$src/fuzz" "$work/t/"; }

plant() { # file line: the check must fail naming the file and the planted line's number
  copy
  echo "$2" >>"$work/t/$1"
  local n; n=$(wc -l <"$work/t/$1")
  if out=$("$check" "$work/t" 2>&1); then
    echo "FAIL: '$2' in $1 was not caught"; exit 1
  fi
  grep -qF "$1:$n:" <<<"$out" || { echo "FAIL: the report does not name $1:$n: $out"; exit 1; }
  echo "ok: '$2' in $1 caught"
}

pass() { # file line: data, not protocol; the check must stay quiet
  copy
  echo "$2" >>"$work/t/$1"
  out=$("$check" "$work/t" 2>&1) || { echo "FAIL: '$2' in $1 was taken for a link byte: $out"; exit 1; }
  echo "ok: '$2' in $1 let through"
}

# Command bytes as hex, char() and escapes, in the program, dashctl, the fuzz targets and the sim.
plant core/link/BlockBurn.cpp '    command(0xC1);'
plant core/work/ServiceCommands.cpp '    m_link.eepromCMD(std::uint8_t(0xF0 + n));'
plant cli/DeviceCommands.cpp '    s.send(char(0xFE));'
plant fuzz/fuzz_prog_link.cpp '    port.output("\xE1");'
plant sim/EcuMemory.cpp '    case 0xe9: return false;'
# The connection and upload bytes in decimal.
plant core/link/DashSession.cpp '    m_port.output(ByteText(1, char(253)));'
plant sim/LogUploadSim.cpp '    if (byte == 207)'
plant cli/LogCommands.cpp '    send(206);'
# The live frame's bits.
plant core/link/LivePoll.cpp '    const bool red = reply.StatusByte & 0x20;'
plant sim/LiveScreens.cpp '    m_dash.flags |= 0x01;'
# Characters handed straight to a send, and compared or written out where the link is spoken.
plant core/link/DashSession.cpp "    m_port.output(ByteText(1, 'q'));"
plant cli/DeviceCommands.cpp '    s.send("*");'
plant fuzz/fuzz_live_frame.cpp '    poll.SendCommand(ByteText("1"));'
plant sim/LiveScreens.cpp "    if (byte == 'R')"
plant sim/ConfigMemory.cpp "    case '}': break;"
plant core/work/ScreenSnapshot.cpp "    row('{');"
# Data that looks like a protocol byte: erased memory, masks, text, comments.
pass sim/EcuMemory.cpp '    std::fill(m.begin(), m.end(), std::uint8_t(0xFF));'
pass core/config/ConfigImage.cpp '    return char(sum & 0xFF);'
pass core/chart/DisplayLook.cpp '    const QRgb grey = 0xC0C0C0;'
pass core/link/BlockBurn.cpp '    // after 0xC1 0xC2 the block is programmed'
pass core/logs/LogFile.cpp "    line += ' ';"
pass core/link/KeyMap.cpp "    case '1': return command(LinkBytes::DataScreen1);"
pass sim/dashsim_main.cpp "    if (c == 'r')"
