#pragma once
// The firmware updater's buffers; they live for the whole run.
#include <array>
#include <cstdint>

struct UpdaterState {
    std::array<std::uint8_t, 4097> IO_Buf{}; // map image, indices 0..4096
    int byteNo = 0;
    std::array<std::uint8_t, 5001> IOmem_Buf{}; // raw block dump, indices 0..5000
    std::int16_t incN = 0; // inspector position

    // Stores one byte at IO_Buf(byteNo) and moves byteNo on; nothing is stored outside the buffer.
    void storeAtByteNo(std::uint8_t value)
    {
        if (byteNo >= 0 && byteNo < int(IO_Buf.size()))
            IO_Buf[size_t(byteNo)] = value;
        ++byteNo;
    }
};
