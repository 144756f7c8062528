/*
 * Simulates the dash's configuration memory behind a byte protocol. feed takes one received byte
 * at a time and appends any reply to out. A block write command opens a 256-byte data phase.
 * Program and Erase act only on the byte right after Arm, and every change is stored to a file.
 * The faults fields inject wrong echoes, bad checksums, swallowed bytes and silence.
 */
#include "sim/ConfigMemory.h"
#include "core/link/LinkBytes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>

namespace {

// Cuts to width and pads with spaces, so every screen row is exactly width bytes.
ByteText padded(const ByteText& text, int width)
{
    ByteText t = text.left(width);
    t.append(width - t.size(), ' ');
    return t;
}

const char* const kPageTitles[] = {
    "DISPLAY",   "SCREEN 1",  "SCREEN 2", "SCREEN 3", "SCREEN 4", "SHIFT LTS", "ALARMS",   "LOGGER",
    "LAP TIMER", "DRAG MODE", "GEARS",    "SPEED IN", "RPM IN",   "ANALOG 1",  "ANALOG 2", "ANALOG 3",
    "ANALOG 4",  "OUTPUT 1",  "OUTPUT 2", "OUTPUT 3", "CAN BUS",  "UNITS",     "WARN LTS", "FUEL",
    "BOOST",     "LAMBDA",    "EGT",      "OIL",      "WATER",    "BATTERY",   "CAL DATA", "SYSTEM"};
const char* const kItems[] = {"RPM", "Speed",  "Water T", "Oil T", "Oil P", "Fuel P", "Batt V", "TPS",
                              "MAP", "Lambda", "EGT",     "Boost", "Gear",  "Lap",    "Limit",  "Delay"};

} // namespace

// Each byte is (b*37 + i*11 + (i/16)*5) % 256; for block 1, byte 0 is 37 and byte 16 is 37+176+5 =
// 218.
ConfigMemory::ConfigMemory(SimDash&)
{
    // A believable configuration: every block carries its own pattern.
    for (int b = 1; b <= Blocks; ++b)
        for (int i = 0; i < BlockSize; ++i)
            set(b, i, std::uint8_t((b * 37 + i * 11 + (i / 16) * 5) % 256));
    // The name overwrites the first bytes of block 1.
    const ByteText name = "QUARVELIN RACING";
    for (int i = 0; i < name.size(); ++i)
        set(1, i, std::uint8_t(name[i]));

    // The pieces are 16, 9, 8 and 16 bytes long, so the last 16-byte field starts at offset 33;
    // that is the field setDashId replaces.
    identity = "QUARVELIN DASH 4" + ByteText("VE-ZODI 2") + "PRG 1.20" + "QD4-2026-000731 " + "\r\n";

    char row[32];
    for (int p = 0; p < Pages; ++p)
        for (int r = 0; r < Rows; ++r) {
            // Row 0 holds the page number and title; other rows hold an item name and a number
            // below 10000.
            if (r == 0)
                std::snprintf(row, sizeof row, "%02d %-13s", p + 1, kPageTitles[p]);
            else
                std::snprintf(row, sizeof row, "%-9s %6d", kItems[(p + r) % 16], (p * 97 + r * 13) % 10000);
            screens[size_t(p)][size_t(r)] = padded(row, 16);
        }
}

ConfigMemory::~ConfigMemory() = default;

// padded keeps the replacement at 16 bytes, so the identity's length never changes.
void ConfigMemory::setDashId(const ByteText& id) { identity.replace(33, 16, padded(id, 16)); }

bool ConfigMemory::accepts(std::uint8_t byte) const
{
    using namespace LinkBytes;
    return blockOfRead(byte) || blockOfWrite(byte) || byte == Arm || byte == Program || byte == Erase ||
           byte == Identity || byte == SnapshotFirstRow || byte == SnapshotNextPage || byte == SnapshotNextRow;
}

ByteText ConfigMemory::block(int n) const
{
    // n runs 1..Blocks; block n starts at (n-1)*BlockSize.
    return ByteText(reinterpret_cast<const char*>(m_memory.data()) + (n - 1) * BlockSize, BlockSize);
}

ByteText ConfigMemory::screenReply(int page, int row) const
{
    char number[4];
    std::snprintf(number, sizeof number, "%02d", (page + 1) % 100);
    // The frame is STX, 'S', the row letter ('A' + row), the 16-byte row, six spaces, the
    // two-digit page number, CRLF and ETX.
    return ByteText("\x02"
                    "S",
                    2) +
           char('A' + row) + screens[size_t(page)][size_t(row)] + "      " + number + "\r\n\x03";
}

void ConfigMemory::answer(const ByteText& bytes, ByteText& out)
{
    // Withheld answers still count; once silentFrom is positive and reached, every later answer is
    // dropped.
    ++m_exchanges;
    if (faults.silentFrom > 0 && m_exchanges >= faults.silentFrom)
        return;
    out += bytes;
}

bool ConfigMemory::feed(std::uint8_t byte, ByteText& out)
{
    // During a block write each byte is stored and echoed; the 256th closes the write and marks
    // the block for Program.
    if (m_writing) {
        m_page[size_t(m_writeAt)] = byte;
        // The echo at wrongDataByte is inverted, in every block when wrongDataBlock is 0.
        const bool wrong =
            m_writeAt == faults.wrongDataByte && (faults.wrongDataBlock == 0 || faults.wrongDataBlock == m_writing);
        // The swallowed-echo fault fires once and is cleared by taking it.
        if (m_writeAt == faults.silentByte && m_writing == faults.silentBlock) {
            faults.silentBlock = 0; // taken, not echoed
            faults.silentByte = -1;
        } else {
            answer(ByteText(1, char(wrong ? byte ^ 0xFF : byte)), out);
        }
        if (++m_writeAt < BlockSize)
            return true;
        m_written = m_writing;
        m_writing = 0;
        return false;
    }

    // Arming lasts one byte: it is cleared before any command runs, so any byte between Arm and
    // Program disarms.
    const bool armed = m_armed;
    m_armed = false;
    auto echo = [&] { answer(ByteText(1, char(byte == faults.wrongCommandEcho ? byte ^ 0x5A : byte)), out); };

    if (const int n = LinkBytes::blockOfRead(byte)) {
        ByteText reply = block(n);
        int sum = 0;
        for (char c : reply)
            sum += std::uint8_t(c);
        if (faults.badChecksumBlock == n)
            sum += 1;
        // The reply is 258 bytes: the data, the low byte of its sum (one too high under
        // badChecksumBlock), then the command byte.
        reply += char(sum & 0xFF);
        reply += char(byte);
        answer(reply, out);
        return false;
    }
    if (const int n = LinkBytes::blockOfWrite(byte)) {
        echo();
        m_writing = n;
        m_writeAt = 0;
        return true; // the 256 data bytes follow
    }
    switch (byte) {
    case LinkBytes::Arm:
        echo();
        m_armed = true;
        return false;
    case LinkBytes::Program: // program the block just received
        echo();
        // Without Arm or a finished write, Program is only echoed; clearing m_written lets a
        // written block program once.
        if (armed && m_written) {
            std::copy(m_page.begin(), m_page.end(), m_memory.begin() + (m_written - 1) * BlockSize);
            m_written = 0;
            store();
        }
        return false;
    case LinkBytes::Erase: // erase everything
        echo();
        if (armed) {
            m_memory.fill(0xFF);
            m_written = 0;
            store();
        }
        return false;
    case LinkBytes::Identity: answer(identity, out); return false;
    // These three commands move the page and row cursor, wrapping at Pages and Rows, then send the
    // current row.
    case LinkBytes::SnapshotFirstRow: m_screenPage = 0, m_screenRow = 0; break;
    case LinkBytes::SnapshotNextPage: m_screenPage = (m_screenPage + 1) % Pages, m_screenRow = 0; break;
    case LinkBytes::SnapshotNextRow: m_screenRow = (m_screenRow + 1) % Rows; break;
    default: return false;
    }
    answer(screenReply(m_screenPage, m_screenRow), out);
    return false;
}

bool ConfigMemory::setFile(const QString& path, QString* error)
{
    m_path = path;
    m_temp.reset();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Reading one byte more than the memory size reveals an oversized file; only an exact-size
        // file is loaded.
        const ByteText data = f.read(Blocks * BlockSize + 1);
        if (data.size() == Blocks * BlockSize) {
            std::copy(data.begin(), data.end(), m_memory.begin());
            return true;
        }
    }
    // Otherwise the current memory is written there; the call fails only when the file still does
    // not exist.
    store();
    if (!QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("cannot write the configuration memory to %1").arg(path);
        return false;
    }
    return true;
}

QString ConfigMemory::file() const { return m_path; }

void ConfigMemory::store()
{
    // Without a path a temporary file is created and its name kept; m_temp owns it until setFile
    // resets it.
    if (m_path.isEmpty()) {
        m_temp = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("dashsim-config-XXXXXX.bin")));
        if (!m_temp->open())
            return;
        m_path = m_temp->fileName();
        m_temp->close();
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous
    // contents.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(reinterpret_cast<const char*>(m_memory.data()), qint64(m_memory.size()));
    f.commit();
}
