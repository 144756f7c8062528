#pragma once
// The one burn sequence of the eight 256-byte blocks, shared by the configuration programmer,
// the firmware updater and dashctl: 0xC1 0xC3, then per block its write command 0xF0 + n, the
// 256 data bytes (each waiting for its echo) and 0xC1 0xC2. It stops at the first exchange that
// does not come back as sent: bytes sent after that could land in a block the dash is still
// filling, or be taken as commands.
#include "core/config/ConfigImage.h"
#include "core/link/ProgrammingLink.h"
#include <QList>

struct BlockBurn {
    ProgrammingLink& link;
    QList<ByteText>& reasons; // why it stopped

    struct Result {
        bool complete = false; // every exchange came back as sent
        int block = 0; // where it stopped: 1..8, or 0 at the erase pair
        // The block whose write command went out but whose 256 data bytes did not all come back
        // as sent: the dash may still be taking data for it (0: none).
        int openBlock = 0;
    };

    // Writes the blocks; the listeners' Bar32 moves through 0..20 as the blocks go out.
    Result write(const ConfigImage::Blocks& blocks);
};
