#pragma once
// The engine control unit behind the dash, as the firmware updater reaches it: 32 flash blocks
// of 1024 bytes and a map of eight 256-byte blocks, both kept in a file (a burn survives a
// restart); the block address setup, the 1026-byte flash block read, the map block reads and
// writes, the RAM read and the echoes of the service commands.
//
// The dash passes bytes to the unit only between 253 (the PC goes to the engine-control side)
// and 252 (the PC takes the live link back). Outside that the configuration side and the live
// screens answer the same byte values as before.
#include "core/link/LinkBytes.h"
#include "sim/SimHandler.h"
#include <QString>
#include <array>
#include <memory>

class QTemporaryFile;
class SimDash;

class EcuMemory : public SimHandler {
public:
    static constexpr int FlashBlocks = 32, FlashBlockSize = 1024, MapBlocks = 8, MapBlockSize = 256;
    static constexpr int FileSize = FlashBlocks * FlashBlockSize + MapBlocks * MapBlockSize;
    static constexpr std::uint8_t FirstFlashPage = LinkBytes::flashPage(0);

    struct Faults {
        int badChecksumFlashBlock = -1; // 0..31: reads of this flash block carry a wrong checksum
        int silentFlashBlock = -1; // 0..31: reads of this flash block get no answer
        int badChecksumMapBlock = 0; // 1..8: reads of this map block carry a wrong checksum
        int wrongCommandEcho = -1; // this command byte is echoed wrong
        int longFlashReply = -1; // 0..31: this flash block's reply carries one byte too many
        int wrongDataBlock = 0; // with wrongDataByte: only writes of this map block (0 = every block)
        int wrongDataByte = -1; // data byte k (0..255) of a map block write is echoed wrong
    };

    explicit EcuMemory(SimDash& dash);
    ~EcuMemory() override;

    bool accepts(std::uint8_t byte) const override;
    bool feed(std::uint8_t byte, ByteText& out) override;
    bool abandoned() override
    {
        m_hold = Hold::None;
        return true;
    }
    void restarted() override
    {
        m_hold = Hold::None;
        m_engaged = m_armed = m_written = false;
    }

    // Whether the PC is on the engine-control side (after 253, until 252).
    bool engaged() const { return m_engaged; }

    // Keeps flash and map in this file: loaded when it holds an image, else written with the
    // current memory. Without a file the memory goes to a temporary file at the first burn.
    bool setFile(const QString& path, QString* error = nullptr);
    QString file() const { return m_path; }

    std::uint8_t flash(int block, int index) const { return m_memory[size_t(block * FlashBlockSize + index)]; }
    void setFlash(int block, int index, std::uint8_t v) { m_memory[size_t(block * FlashBlockSize + index)] = v; }
    ByteText flashBlock(int block) const;
    std::uint8_t map(int block, int index) const { return m_memory[size_t(mapAt(block) + index)]; }
    void setMap(int block, int index, std::uint8_t v) { m_memory[size_t(mapAt(block) + index)] = v; }
    ByteText mapBlock(int block) const; // block 1..8

    int page() const { return m_page; } // the page byte of the last block address setup
    int epage() const { return m_epage; } // stepped by 0xED and 0xEF
    ByteText ramBlock() const; // 256 bytes of RAM at the current Epage

    Faults faults;

private:
    static int mapAt(int block) { return FlashBlocks * FlashBlockSize + (block - 1) * MapBlockSize; }
    void echo(std::uint8_t byte, ByteText& out) const;
    void store();

    std::array<std::uint8_t, FileSize> m_memory{};
    std::array<std::uint8_t, MapBlockSize> m_incoming{}; // the map block being written
    bool m_engaged = false;
    int m_page = FirstFlashPage;
    int m_epage = 0;
    unsigned m_ramTick = 0;
    enum class Hold { None, Address, TestString, MapData };
    Hold m_hold = Hold::None;
    int m_holdAt = 0;
    int m_writing = 0; // map block whose data bytes come or came
    bool m_written = false;
    bool m_armed = false;
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_temp;
};
