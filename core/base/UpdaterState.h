#pragma once
// The firmware updater's buffers; they live for the whole run.
#include <array>
#include <cstdint>

struct UpdaterState {
    std::array<std::uint8_t, 4097> IO_Buf{}; // map image, indices 0..4096
    int byteNo = 0;
    std::array<std::uint8_t, 5001> IOmem_Buf{}; // raw block dump, indices 0..5000
    std::int16_t incN = 0; // inspector position
};
