#pragma once
// The read-back check after a burn, shared by the configuration programmer and the firmware
// updater: the eight blocks are read into the verify text and each is compared with the bytes
// that were burned. Every way it can fail adds a reason line for the burn's verdict.
#include "core/base/AppState.h"
#include "core/config/ConfigImage.h"
#include "core/link/ProgrammingLink.h"
#include "core/work/ProgPanes.h"
#include <QList>
#include <functional>

struct BlockVerify {
    AppState& app;
    ProgPanes& panes;
    ProgrammingLink& link;
    QList<ByteText>& reasons;
    const char* textName; // "image" or "map text", for the reasons
    std::function<void(const ByteText&)> errorLine; // where a byte that differs is reported

    // Reads every block back under header and compares each with the burned bytes; true when
    // all eight came back whole and equal.
    bool all(const ByteText& header, const ConfigImage::Blocks& burned);
};
