/*
 * Simulates the engine control unit behind the dash, handling one byte at a time: flash, map and
 * RAM reads, map block writes, and an armed program or erase, with the whole image kept in a file.
 * A command that spans several bytes is remembered in m_hold and m_holdAt, so the bytes that
 * follow go to it before any decoding. accepts reports which bytes the unit takes, and only the
 * side-switch bytes until the engine side is engaged. Program and Erase change memory only
 * straight after Arm, and each change is written out through store.
 */
#include "sim/EcuMemory.h"
#include "core/link/LinkBytes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>

namespace {

// Sum of all bytes modulo 256: bytes 0x80, 0x90 and 0x10 sum to 0x120 and give 0x20; an empty
// block gives 0.
std::uint8_t checksum(const ByteText& data)
{
    int sum = 0;
    for (char c : data)
        sum += std::uint8_t(c);
    return std::uint8_t(sum & 0xFF);
}

} // namespace

// The image comes from a fixed seed, so every run without a file starts with the same bytes.
EcuMemory::EcuMemory(SimDash&)
{
    // Firmware-like flash: a header with the version, code of varied bytes, tables, and the
    // last blocks still erased (0xFF) as on a part that is not full.
    std::uint32_t seed = 0x2545F491u;
    // The seed steps for every byte, even where it is not used, so the code bytes of blocks 0..19
    // do not depend on the other blocks.
    for (int i = 0; i < FlashBlocks * FlashBlockSize; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int block = i / FlashBlockSize;
        std::uint8_t v;
        if (block >= 28)
            v = 0xFF;
        else if (block >= 20)
            v = std::uint8_t((i / 2) % 256); // lookup tables
        else
            v = std::uint8_t(seed >> 24);
        m_memory[size_t(i)] = v;
    }
    // The header overwrites the start of block 0; stopping one short of sizeof leaves out the
    // terminating zero.
    const char header[] = "QVK ECU FW 2.31 (c) Quarvelin Racing\r\n";
    for (size_t i = 0; i + 1 < sizeof header; ++i)
        m_memory[i] = std::uint8_t(header[i]);

    // The map: fuel and ignition tables over engine speed and load, smooth as tuned maps are.
    for (int b = 1; b <= MapBlocks; ++b)
        for (int i = 0; i < MapBlockSize; ++i) {
            // Each block is read as a 16 by 16 grid. Example: block 1, i = 0 gives 40 + 12 +
            // 10·sin(1/3) ≈ 55.27, stored as 55.
            const int rpm = i % 16, load = i / 16;
            const double v = 40 + b * 12 + rpm * 4.5 + load * 3.0 + 10 * std::sin((rpm + load + b) / 3.0);
            // int() truncates and & 0xFF keeps the low byte, so block 8's largest values, up to
            // 258, wrap to small ones.
            setMap(b, i, std::uint8_t(int(v) & 0xFF));
        }
}

EcuMemory::~EcuMemory() = default;

bool EcuMemory::accepts(std::uint8_t byte) const
{
    using namespace LinkBytes;
    // The side-switch bytes always pass, so the unit sees the PC enter and leave the engine side.
    if (byte == std::uint8_t(LiveLink) || byte == std::uint8_t(EngineSide))
        return true;
    if (!m_engaged)
        return false;
    return blockOfRead(byte) || byte == FlashRead || blockOfWrite(byte) || byte == TestStart || byte == AddressSetup ||
           (byte >= Arm && byte <= TestEnd4) || byte == EpageUp || byte == EpageDown;
}

ByteText EcuMemory::flashBlock(int block) const
{
    // block is 0-based (0..31) here, while mapBlock counts 1..8.
    return ByteText(reinterpret_cast<const char*>(m_memory.data()) + block * FlashBlockSize, FlashBlockSize);
}

ByteText EcuMemory::mapBlock(int block) const
{
    return ByteText(reinterpret_cast<const char*>(m_memory.data()) + mapAt(block), MapBlockSize);
}

ByteText EcuMemory::ramBlock() const
{
    // RAM is computed, not stored. Example: Epage 1, tick 2, i = 3 gives 31 + 21 + 2 = 54; only
    // the first 16 bytes include the tick.
    ByteText ram(MapBlockSize, '\0');
    for (int i = 0; i < MapBlockSize; ++i)
        ram[i] = char((m_epage * 31 + i * 7 + (i < 16 ? int(m_ramTick) : 0)) & 0xFF);
    return ram;
}

void EcuMemory::echo(std::uint8_t byte, ByteText& out) const
{
    // wrongCommandEcho is -1 by default, which no byte value can equal.
    out += char(int(byte) == faults.wrongCommandEcho ? byte ^ 0x5A : byte);
}

bool EcuMemory::feed(std::uint8_t byte, ByteText& out)
{
    // A held command takes every byte first, so data bytes equal to command values are never
    // decoded as commands.
    switch (m_hold) {
    case Hold::Address: // the page byte and the tail, each echoed
        echo(byte, out);
        // The first held byte is the page that FlashRead uses later; the tail bytes are only
        // echoed and counted.
        if (m_holdAt == 0)
            m_page = byte;
        if (++m_holdAt < 1 + int(LinkBytes::AddressSetupTail.size()))
            return true;
        m_hold = Hold::None;
        return false;
    case Hold::TestString: // the 18 raw bytes of the "16 bytes" test; the unit answers none
        if (++m_holdAt < 16 + int(LinkBytes::TestData.size()))
            return true;
        m_hold = Hold::None;
        return false;
    case Hold::MapData:
        m_incoming[size_t(m_holdAt)] = byte;
        // Each data byte is echoed, inverted when the wrongDataByte fault matches its index and
        // the block.
        out +=
            char(m_holdAt == faults.wrongDataByte && (faults.wrongDataBlock == 0 || faults.wrongDataBlock == m_writing)
                     ? byte ^ 0xFF
                     : byte);
        if (++m_holdAt < MapBlockSize)
            return true;
        m_hold = Hold::None;
        // A block cut short leaves m_written false, so a later armed Program does nothing.
        m_written = true;
        return false;
    case Hold::None: break;
    }

    // Either switch byte clears the arm, and neither is echoed.
    if (byte == std::uint8_t(LinkBytes::EngineSide) || byte == std::uint8_t(LinkBytes::LiveLink)) {
        m_engaged = byte == std::uint8_t(LinkBytes::EngineSide);
        m_armed = false;
        return false;
    }
    // The arm lasts one byte: only a Program or Erase right after Arm sees it set.
    const bool armed = m_armed;
    m_armed = false;

    if (const int n = LinkBytes::blockOfRead(byte)) {
        const ByteText data = mapBlock(n);
        out += data;
        // Reply: 256 data bytes, their checksum and the command byte, 258 in all.
        out += char(checksum(data) + (faults.badChecksumMapBlock == n ? 1 : 0));
        out += char(byte);
        return false;
    }
    if (const int n = LinkBytes::blockOfWrite(byte)) {
        echo(byte, out);
        // A new write discards any earlier block that was received but not yet programmed.
        m_writing = n;
        m_written = false;
        m_hold = Hold::MapData;
        m_holdAt = 0;
        return true;
    }
    switch (byte) {
    case LinkBytes::FlashRead: { // the flash block chosen by the last address setup
        // The mask keeps 0..31: FirstFlashPage + 33 gives block 1.
        const int block = (m_page - FirstFlashPage) & (FlashBlocks - 1);
        if (block == faults.silentFlashBlock)
            return false;
        const ByteText data = flashBlock(block);
        out += data;
        out += char(checksum(data) + (block == faults.badChecksumFlashBlock ? 1 : 0));
        out += char(byte);
        if (block == faults.longFlashReply)
            out += '\0';
        return false;
    }
    case LinkBytes::AddressSetup:
        echo(byte, out);
        m_hold = Hold::Address;
        m_holdAt = 0;
        return true;
    case LinkBytes::TestStart:
        echo(byte, out);
        m_hold = Hold::TestString;
        m_holdAt = 0;
        return true;
    case LinkBytes::ReadRam: {
        // Advanced first, so two reads in a row differ in their first 16 bytes.
        ++m_ramTick;
        const ByteText ram = ramBlock();
        out += ram;
        out += char(checksum(ram));
        out += char(byte);
        return false;
    }
    case LinkBytes::Arm:
        echo(byte, out);
        m_armed = true;
        return false;
    case LinkBytes::Program: // program the map block just received
        echo(byte, out);
        if (armed && m_written && m_writing) {
            std::copy(m_incoming.begin(), m_incoming.end(), m_memory.begin() + mapAt(m_writing));
            // Cleared so that a second Program does not write the block again.
            m_written = false;
            store();
        }
        return false;
    case LinkBytes::Erase: // erase the map
        echo(byte, out);
        if (armed) {
            // Every map block becomes 0xFF; flash is left as it is.
            std::fill(m_memory.begin() + mapAt(1), m_memory.end(), std::uint8_t(0xFF));
            m_written = false;
            store();
        }
        return false;
    case LinkBytes::EpageUp:
        echo(byte, out);
        ++m_epage;
        return false;
    case LinkBytes::EpageDown:
        echo(byte, out);
        --m_epage;
        return false;
    default: // the service tests' ends and the rest: echoed
        echo(byte, out);
        return false;
    }
}

bool EcuMemory::setFile(const QString& path, QString* error)
{
    // The path is adopted first, so later stores go there even when loading fails.
    m_path = path;
    m_temp.reset();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Reading one byte beyond FileSize tells a longer file apart; any size but FileSize is
        // overwritten with the current image.
        const ByteText data = f.read(FileSize + 1);
        if (data.size() == FileSize) {
            std::copy(data.begin(), data.end(), m_memory.begin());
            return true;
        }
    }
    store();
    if (!QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("cannot write the engine-control memory to %1").arg(path);
        return false;
    }
    return true;
}

void EcuMemory::store()
{
    if (m_path.isEmpty()) {
        // Without a path, a temporary file only provides a unique name; m_temp keeps it owned.
        m_temp = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("dashsim-ecu-XXXXXX.bin")));
        if (!m_temp->open())
            return;
        m_path = m_temp->fileName();
        m_temp->close();
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous image;
    // failures are not reported.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(reinterpret_cast<const char*>(m_memory.data()), qint64(m_memory.size()));
    f.commit();
}
