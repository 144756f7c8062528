#pragma once
// The read-back check after a burn, shared by the configuration programmer and the firmware
// updater: the eight blocks are read back (the listeners show them as the verify text) and each
// is compared with the bytes that were burned. Every way it can fail adds a reason line for the
// burn's verdict.
#include "core/config/ConfigImage.h"
#include "core/link/ProgrammingLink.h"
#include <QList>

struct BlockVerify {
    ProgrammingLink& link;
    QList<ByteText>& reasons;
    const char* textName; // "image" or "map text", for the reasons

    // Reads every block back under header and compares each with the burned bytes; true when
    // all eight came back whole and equal.
    bool all(const ByteText& header, const ConfigImage::Blocks& burned);
};
