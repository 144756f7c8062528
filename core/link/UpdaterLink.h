#pragma once
// The programming link as the firmware updater uses it: the block address setup, the
// 1026-byte flash block read and the map block read.
#include "core/link/ProgrammingLink.h"

class UpdaterLink : public ProgrammingLink {
public:
    using ProgrammingLink::ProgrammingLink;

    // Five echoed exchanges: 0xFA, the page byte, 0x00, 0x1F, 0x20.
    void blockAddressSetup(std::uint8_t page);
    // Flash block n (0..31): 1024 data bytes, checksum, the unit's command byte.
    BlockResult readFLASH_ECU_msComm(std::uint8_t cmd, int block);
    // A map block: 256 data bytes, checksum, command byte.
    BlockResult readMapBlock(std::uint8_t cmd, const ByteText& start, const ByteText& end);

    static constexpr int FlashReply = 1026;
};
