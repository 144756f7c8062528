#include "sim/EcuMemory.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>

namespace {

std::uint8_t checksum(const ByteText& data)
{
    int sum = 0;
    for (char c : data)
        sum += std::uint8_t(c);
    return std::uint8_t(sum & 0xFF);
}

} // namespace

EcuMemory::EcuMemory(SimDash&)
{
    // Firmware-like flash: a header with the version, code of varied bytes, tables, and the
    // last blocks still erased (0xFF) as on a part that is not full.
    std::uint32_t seed = 0x2545F491u;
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
    const char header[] = "QVK ECU FW 2.31 (c) Quarvelin Racing\r\n";
    for (size_t i = 0; i + 1 < sizeof header; ++i)
        m_memory[i] = std::uint8_t(header[i]);

    // The map: fuel and ignition tables over engine speed and load, smooth as tuned maps are.
    for (int b = 1; b <= MapBlocks; ++b)
        for (int i = 0; i < MapBlockSize; ++i) {
            const int rpm = i % 16, load = i / 16;
            const double v = 40 + b * 12 + rpm * 4.5 + load * 3.0 + 10 * std::sin((rpm + load + b) / 3.0);
            setMap(b, i, std::uint8_t(int(v) & 0xFF));
        }
}

EcuMemory::~EcuMemory() = default;

bool EcuMemory::accepts(std::uint8_t byte) const
{
    if (byte == 252 || byte == 253)
        return true;
    if (!m_engaged)
        return false;
    return (byte >= 0xE1 && byte <= 0xE9) || (byte >= 0xF1 && byte <= 0xFA) || (byte >= 0xC1 && byte <= 0xC7) ||
           byte == 0xED || byte == 0xEF;
}

ByteText EcuMemory::flashBlock(int block) const
{
    return ByteText(reinterpret_cast<const char*>(m_memory.data()) + block * FlashBlockSize, FlashBlockSize);
}

ByteText EcuMemory::mapBlock(int block) const
{
    return ByteText(reinterpret_cast<const char*>(m_memory.data()) + mapAt(block), MapBlockSize);
}

ByteText EcuMemory::ramBlock() const
{
    ByteText ram(MapBlockSize, '\0');
    for (int i = 0; i < MapBlockSize; ++i)
        ram[i] = char((m_epage * 31 + i * 7 + (i < 16 ? int(m_ramTick) : 0)) & 0xFF);
    return ram;
}

void EcuMemory::echo(std::uint8_t byte, ByteText& out) const
{
    out += char(int(byte) == faults.wrongCommandEcho ? byte ^ 0x5A : byte);
}

bool EcuMemory::feed(std::uint8_t byte, ByteText& out)
{
    switch (m_hold) {
    case Hold::Address: // page, 0x00, 0x1F, 0x20, each echoed
        echo(byte, out);
        if (m_holdAt == 0)
            m_page = byte;
        if (++m_holdAt < 4)
            return true;
        m_hold = Hold::None;
        return false;
    case Hold::TestString: // the 18 raw bytes of the "16 bytes" test; the unit answers none
        if (++m_holdAt < 18)
            return true;
        m_hold = Hold::None;
        return false;
    case Hold::MapData:
        m_incoming[size_t(m_holdAt)] = byte;
        out +=
            char(m_holdAt == faults.wrongDataByte && (faults.wrongDataBlock == 0 || faults.wrongDataBlock == m_writing)
                     ? byte ^ 0xFF
                     : byte);
        if (++m_holdAt < MapBlockSize)
            return true;
        m_hold = Hold::None;
        m_written = true;
        return false;
    case Hold::None: break;
    }

    if (byte == 253 || byte == 252) {
        m_engaged = byte == 253;
        m_armed = false;
        return false;
    }
    const bool armed = m_armed;
    m_armed = false;

    if (byte >= 0xE1 && byte <= 0xE8) {
        const int n = byte - 0xE0;
        const ByteText data = mapBlock(n);
        out += data;
        out += char(checksum(data) + (faults.badChecksumMapBlock == n ? 1 : 0));
        out += char(byte);
        return false;
    }
    if (byte >= 0xF1 && byte <= 0xF8) {
        echo(byte, out);
        m_writing = byte - 0xF0;
        m_written = false;
        m_hold = Hold::MapData;
        m_holdAt = 0;
        return true;
    }
    switch (byte) {
    case 0xE9: { // the flash block chosen by the last address setup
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
    case 0xFA:
        echo(byte, out);
        m_hold = Hold::Address;
        m_holdAt = 0;
        return true;
    case 0xF9:
        echo(byte, out);
        m_hold = Hold::TestString;
        m_holdAt = 0;
        return true;
    case 0xC4: {
        ++m_ramTick;
        const ByteText ram = ramBlock();
        out += ram;
        out += char(checksum(ram));
        out += char(byte);
        return false;
    }
    case 0xC1:
        echo(byte, out);
        m_armed = true;
        return false;
    case 0xC2: // program the map block just received
        echo(byte, out);
        if (armed && m_written && m_writing) {
            std::copy(m_incoming.begin(), m_incoming.end(), m_memory.begin() + mapAt(m_writing));
            m_written = false;
            store();
        }
        return false;
    case 0xC3: // erase the map
        echo(byte, out);
        if (armed) {
            std::fill(m_memory.begin() + mapAt(1), m_memory.end(), std::uint8_t(0xFF));
            m_written = false;
            store();
        }
        return false;
    case 0xED:
        echo(byte, out);
        ++m_epage;
        return false;
    case 0xEF:
        echo(byte, out);
        --m_epage;
        return false;
    default: // 0xC5..0xC7 and the rest: echoed
        echo(byte, out);
        return false;
    }
}

bool EcuMemory::setFile(const QString& path, QString* error)
{
    m_path = path;
    m_temp.reset();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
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
        m_temp = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("dashsim-ecu-XXXXXX.bin")));
        if (!m_temp->open())
            return;
        m_path = m_temp->fileName();
        m_temp->close();
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(reinterpret_cast<const char*>(m_memory.data()), qint64(m_memory.size()));
    f.commit();
}
