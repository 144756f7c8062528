#pragma once
// What an exchange on the programming link tells whoever shows it: the windows' panes, or
// dashctl's verbose lines. The link calls these as each exchange ends and keeps nothing of them.
#include "core/base/ByteText.h"
#include <cstdint>

struct EchoResult;
struct WriteResult;
struct BlockResult;

// Where the section of a block read belongs.
enum class ReadTarget {
    Main, // the image text
    Verify, // the read-back text of a verify
    Backup, // nowhere: a backup read leaves the texts and buttons alone
    Flash, // the updater's flash block (1024 bytes)
    Map, // the updater's map block
};

// One block read as it ended.
struct BlockReadReport {
    ReadTarget target = ReadTarget::Main;
    std::uint8_t cmd = 0;
    ByteText start, end; // the section markers (block reads of 256 bytes)
    int flashBlock = 0; // the flash block (Flash)
    const BlockResult* result = nullptr;
    int waiting = 0; // bytes waiting at a time-out
};

class LinkListener {
public:
    virtual ~LinkListener() = default;
    virtual void commandEchoed(const EchoResult& r) = 0;
    virtual void blockWritten(const WriteResult& r) = 0;
    virtual void blockRead(const BlockReadReport& read) = 0;
    // A burn is about to write block n (1..8); bar is Bar32 once its section is taken.
    virtual void burnBlockStarting(int n, int bar) = 0;
    // A burn moved on: Bar32 at bar (0..32).
    virtual void burnProgress(int bar) = 0;
    // A verify: its read-back text starts with header; block n was compared with the burned
    // bytes (differsAt: the first byte that differs, -1 when equal); the reads are over.
    virtual void verifyStarted(const ByteText& header) = 0;
    virtual void blockCompared(int n, int differsAt) = 0;
    virtual void verifyFinished() = 0;
};
