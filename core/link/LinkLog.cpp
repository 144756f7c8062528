/*
 * Writes the programming link's exchange results as log text, implementing LinkListener. Each
 * result becomes CR LF terminated text passed to line(). Failures go through failure() and a
 * closed port goes through replaceLog(); both default to line(), so a subclass can colour or
 * replace them. The Style set at construction decides the wording of command echoes only. A block
 * read picks updater wording from its target alone: Flash and Map are worded the updater's way
 * whatever the style. Burn progress and verify start and end produce no text; only block start and
 * block compare do.
 */
#include "core/link/LinkLog.h"

#include "core/link/ProgrammingLink.h"

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
// The sign position of a number written the old way: a blank in front of a positive number.
ByteText signedNumber(qint64 v) { return v < 0 ? number(v) : ' ' + number(v); }
} // namespace

void LinkLog::line(const ByteText& text)
{
    // With no output function a line is dropped, unless a subclass overrides line().
    if (m_out)
        m_out(text);
}

void LinkLog::updaterTimeOut(std::uint8_t cmd, int waiting)
{
    // Always reported as a failure. It names the byte count waiting at the time-out and the
    // command byte sent.
    failure(ByteText("NO DATA BACK from ECU= Timed out FAIL !!!") + CRLF + "inBufferCount was " + number(waiting) +
            CRLF + "EEprom_CMD was to ECU=" + number(cmd) + CRLF + CRLF);
}

void LinkLog::commandEchoed(const EchoResult& r)
{
    // Updater style prints the echo with extra line breaks and raises mismatches as failures;
    // programmer style logs them as plain lines.
    const bool updater = m_style == Style::Updater;
    switch (r.outcome) {
    case EchoResult::Outcome::TimedOut:
        if (updater)
            updaterTimeOut(r.command, r.waiting);
        else
            line("eepromCMD Fail(nTimer =80000) = Timed out FAIL !!! " + number(r.waiting) + CRLF);
        break;
    case EchoResult::Outcome::Passed:
        if (updater)
            line("EEprom_CMD to ECU=" + number(r.command) + " <-----> PASS. " + CRLF +
                 "CMD back from ECU= " + number(r.echo) + " nTimer= " + number(r.polls) + CRLF + CRLF);
        else
            line("EEprom_CMD to ECU=" + number(r.command) + " <-----> PASS. CMD back from ECU= " + number(r.echo) +
                 " nTimer= " + number(r.polls) + CRLF);
        break;
    case EchoResult::Outcome::Mismatch: {
        const ByteText text = "CMD FAIL!!!! to ECU=" + number(r.command) +
                              " FAIL!!! Byte_EEprom from ECU= " + number(r.echo) + " nTimer= " + number(r.polls) + CRLF;
        if (updater)
            failure(text + CRLF);
        else
            line(text);
        break;
    }
    case EchoResult::Outcome::Skipped: break;
    }
}

void LinkLog::blockWritten(const WriteResult& r)
{
    switch (r.outcome) {
    case WriteResult::Outcome::TimedOut:
        line("WRITE_to_eepromECU = Timed out FAIL!!! InBuf = " + number(r.waiting) + " A=" + number(r.at) + CRLF);
        break;
    case WriteResult::Outcome::Mismatch: line(ByteText("IOmemBuf(A) <> Byte_EEprom = FAIL !!!") + CRLF); break;
    case WriteResult::Outcome::AllEchoed:
        line("* FINISHED 256 LOOP *  nTimer= " + number(r.maxPolls) + CRLF + CRLF);
        break;
    case WriteResult::Outcome::Skipped: break;
    }
}

void LinkLog::blockRead(const BlockReadReport& read)
{
    // The report must carry a result; it is dereferenced without a check.
    const BlockResult& r = *read.result;
    const bool flash = read.target == ReadTarget::Flash;
    // Updater wording here follows the target, not m_style.
    const bool updater = flash || read.target == ReadTarget::Map;
    switch (r.outcome) {
    case BlockResult::Outcome::Skipped: return;
    case BlockResult::Outcome::PortClosed: replaceLog("form1.MSComm1.PortOpen = False"); return;
    case BlockResult::Outcome::TimedOut: {
        // Main and Map share one name; Backup gets its own short label.
        const char* name = flash                               ? "readFLASH_ECU_msComm"
                           : read.target == ReadTarget::Main   ? "READeeprom_ECU_msComm"
                           : read.target == ReadTarget::Map    ? "READeeprom_ECU_msComm"
                           : read.target == ReadTarget::Verify ? "VERifYeeprom_ECU_msComm"
                                                               : "Backup read";
        const ByteText text = ByteText(name) + " = Timed out FAIL !!! 80000" + CRLF;
        // Programmer-side time-outs are plain lines. Updater ones are failures, and a flash read
        // adds the detailed updater time-out with its command and waiting count.
        if (!updater) {
            line(text);
            return;
        }
        failure(text);
        if (flash)
            updaterTimeOut(read.cmd, read.waiting);
        return;
    }
    case BlockResult::Outcome::Good:
        if (updater)
            line("PCcmd= " + number(read.cmd) + " ECUcmd=" + number(r.ecuCmd()) + CRLF + "CHECKSUM was GOOD" + CRLF +
                 CRLF);
        else
            line("CHECKSUM GOOD & PCcmd= " + number(read.cmd) + " ECUcmd=" + number(r.ecuCmd()) + CRLF);
        break;
    case BlockResult::Outcome::BadChecksum:
        // The updater message prints the result's dataBytes as the buffer size, while the
        // programmer message always prints 256.
        if (updater)
            failure(CRLF + (" CMD out was = " + number(read.cmd)) + " ECUcmd=" + number(r.ecuCmd()) + CRLF +
                    " Error CHECKSUM BAD !!!! PC chk= " + signedNumber(r.pcSum()) + " ECU chk MAXbuf(" +
                    number(r.dataBytes) + ")=" + signedNumber(r.dashSum()) + CRLF);
        else
            line(" Error CHECKSUM BAD !!!! PC chk= " + signedNumber(r.pcSum()) +
                 " ECU chk MAXbuf(256)=" + signedNumber(r.dashSum()) + CRLF);
        break;
    }
    // Reached only after Good or BadChecksum, since every other outcome returned; programmer reads
    // then close with the command pair.
    if (!updater)
        line(CRLF + (" PCcmd= " + number(read.cmd)) + " ECUcmd=" + number(r.ecuCmd()) + CRLF);
}

// Each burned block starts on a fresh line; the block number and bar are not logged.
void LinkLog::burnBlockStarting(int, int) { line(CRLF); }

void LinkLog::blockCompared(int n, int differsAt)
{
    // differsAt is -1 when the block matched. Any index from 0 up is a failure naming the first
    // differing byte.
    if (differsAt >= 0)
        failure("Block Verify ERROR !!!!!! " + startMarker(n) + " Byte # = " + number(differsAt) + CRLF);
    else
        line("Verify Program Block " + startMarker(n) + " = O.K. !!!!!!" + CRLF);
}
