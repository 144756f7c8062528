#pragma once
// One area of the simulated dash's behaviour (live screens, log upload, configuration memory,
// flash). The dash offers each received byte to its handlers; a handler that takes a byte may
// hold the stream for the bytes that follow (a block write, an upload's acknowledgements).
#include "core/base/ByteText.h"
#include <cstdint>

class SimDash;

class SimHandler {
public:
    virtual ~SimHandler() = default;
    // Whether this handler answers a byte that arrives while no handler holds the stream.
    virtual bool accepts(std::uint8_t byte) const = 0;
    // Handles one byte, appending the dash's answer to out. Returns true to hold the stream,
    // so that the next byte comes here too.
    virtual bool feed(std::uint8_t byte, ByteText& out) = 0;
    // The PC went quiet while this handler held the stream: a transfer it had started (a block
    // write cut short) is given up, so that the next byte is taken as a command again. False: this
    // dash keeps waiting for the rest (the stream stays held).
    virtual bool abandoned() { return true; }
    // The dash was switched off and on: whatever was under way is gone, the memory stays.
    virtual void restarted() { }
};
