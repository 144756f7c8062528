#!/usr/bin/env bash
# Link-byte check: every byte of the link to the dash is named once, in core/link/LinkBytes.h;
# core/, cli/, sim/ and fuzz/ use the names. Fails on what looks like a bare protocol byte:
#   - a hex literal or escape 0xA0..0xFE (the command bytes; 0xFF is erased memory or a mask);
#   - the decimal connection and upload bytes 206, 207, 252, 253;
#   - a status or flags byte masked with a bare number (the live frame's bits);
#   - a character or short string handed straight to a call that sends a byte;
#   - in the files that speak the link, a received byte compared with a character literal, or
#     one of the link's punctuation characters (* ! & $ { }) written out.
# Comments are not looked at. Usage: tools/check-link-bytes.sh [TREE]   (TREE defaults to the
# repository root)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
header=core/link/LinkBytes.h

# Data values that look like protocol bytes: "FILE<TAB>perl regex of the line".
# None is needed today: erased memory and masks are 0xFF, which the check leaves alone.
allow=()

# One pass over the files; perl prints "file:line: why: text" for each bare byte found.
allowed=$(printf '%s\n' "${allow[@]}")
found=$(cd "$root" && find core cli sim fuzz -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort |
  ALLOW="$allowed" HEADER="$header" perl -ne '
    BEGIN {
      @allow = map { [split /\t/, $_, 2] } grep { length } split /\n/, $ENV{ALLOW};
      $q = chr(39);
    }
    chomp;
    my $file = $_;
    next if $file eq $ENV{HEADER};
    # The files that read bytes of the link (KeyMap reads keyboard keys, not link bytes).
    my $reads = $file =~ m{^(core/link|core/work|sim|fuzz)/} && $file !~ m{^(core/link/KeyMap\.cpp|sim/dashsim_main\.cpp)$};
    open my $in, "<", $file or die "$file: $!";
    while (my $line = <$in>) {
      chomp $line;
      (my $code = $line) =~ s{//.*$}{};
      my $why;
      if ($code =~ /(0x|\\x)(?!ff\b)[a-f][0-9a-f]\b/i) { $why = "a bare command byte" }
      elsif ($code =~ /(?<![\w.])(20[67]|25[23])(?![\w.])/) { $why = "a bare connection or upload byte" }
      elsif ($code =~ /(status|flags)\w*\s*[&|^]=?[^;]*0x[0-9a-f]/i) { $why = "a bare bit of the live frame" }
      elsif ($code =~ /\b(output|send|SendCommand|sendCommand|write|feed|command|eepromCMD|ECU_Screen_CapTures)\(\s*(ByteText\(\s*(1,\s*)?)?($q|"[^"]{1,3}")/) { $why = "a bare character sent" }
      elsif ($reads && $code =~ /\b(byte|code|cmd)\s*[!=]=\s*$q|\bcase\s+$q/) { $why = "a received byte compared with a bare character" }
      elsif ($reads && $code =~ /$q[*!&\$\{\}]$q/) { $why = "a bare link character" }
      next unless $why;
      next if grep { $_->[0] eq $file && $code =~ /$_->[1]/ } @allow;
      (my $shown = $line) =~ s/^\s+//;
      print "$file:$.: $why: $shown\n";
    }
    close $in;
  ')
if [ -n "$found" ]; then
  sed "s|^|link bytes: |; s|\$| (name it in $header)|" <<<"$found"
  exit 1
fi
echo "link bytes: core, cli, sim and fuzz name every link byte through $header"
exit 0
