#pragma once
// The dash's configuration side: eight 256-byte blocks kept in a file (a burn survives a
// restart), the identity, the block reads and writes with their echoes, the erase and program
// pairs, and the 32 setup screens of 16 rows that the snapshot requests read.
#include "sim/SimHandler.h"
#include <QString>
#include <array>
#include <memory>

class QTemporaryFile;
class SimDash;

class ConfigMemory : public SimHandler {
public:
    static constexpr int Blocks = 8, BlockSize = 256, Pages = 32, Rows = 16;

    // Faults on request, for the tests and the demo.
    struct Faults {
        int badChecksumBlock = 0; // 1..8: reads of this block carry a wrong checksum
        int wrongCommandEcho = -1; // this command byte (0xC1, 0xF3 ...) is echoed wrong
        int wrongDataBlock = 0; // with wrongDataByte: only writes of this block (0 = every block)
        int wrongDataByte = -1; // data byte k (0..255) of a block write is echoed wrong
        qint64 silentFrom = 0; // exchanges from number k on (counted from 1) get no answer
        // Data byte silentByte (0..255) of the next write of block silentBlock is taken but not
        // echoed, once: the burn fails at a chosen byte with the dash still in the block.
        int silentBlock = 0;
        int silentByte = -1;
        // A block write cut short stays open however long the PC is quiet: every byte that comes
        // is taken as its data until it has 256 (as some dashes do; without it the dash gives
        // the block up after a pause).
        bool keepsBlockOpen = false;
    };

    explicit ConfigMemory(SimDash& dash);
    ~ConfigMemory() override;

    bool accepts(std::uint8_t byte) const override;
    bool feed(std::uint8_t byte, ByteText& out) override;
    bool abandoned() override
    {
        if (faults.keepsBlockOpen)
            return false;
        m_writing = 0;
        return true;
    }
    void restarted() override
    {
        m_writing = m_written = 0;
        m_armed = false;
    }

    // Keeps the memory in this file: loaded when it holds a memory image, else written with
    // the current memory. Without a file the memory goes to a temporary file at the first burn.
    bool setFile(const QString& path, QString* error = nullptr);
    QString file() const;

    std::uint8_t at(int block, int index) const { return m_memory[size_t((block - 1) * BlockSize + index)]; }
    void set(int block, int index, std::uint8_t value) { m_memory[size_t((block - 1) * BlockSize + index)] = value; }
    ByteText block(int n) const;

    ByteText identity; // the 51-byte reply to 0xFE
    // Puts id (any bytes, cut or padded with blanks to 16) in the identity's Dash ID field.
    void setDashId(const ByteText& id);
    // The block whose data bytes are coming (0: none) and the bytes it has taken so far.
    int openBlock() const { return m_writing; }
    ByteText takenData() const
    {
        return ByteText(reinterpret_cast<const char*>(m_page.data()), m_writing ? m_writeAt : 0);
    }
    std::array<std::array<ByteText, Rows>, Pages> screens; // 16 characters a row
    ByteText screenReply(int page, int row) const; // the 30-byte row reply

    Faults faults;
    qint64 exchanges() const { return m_exchanges; } // answered requests so far

private:
    void answer(const ByteText& bytes, ByteText& out);
    void store();

    std::array<std::uint8_t, Blocks * BlockSize> m_memory{};
    std::array<std::uint8_t, BlockSize> m_page{}; // the block being written
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_temp;
    int m_writing = 0; // block whose data bytes are coming, 0 = none
    int m_writeAt = 0;
    int m_written = 0; // block received whole and waiting for 0xC1 0xC2
    bool m_armed = false; // 0xC1 came: 0xC2 programs, 0xC3 erases
    int m_screenPage = 0, m_screenRow = 0;
    qint64 m_exchanges = 0;
};
