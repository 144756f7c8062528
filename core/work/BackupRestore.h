#pragma once
// Which backup a restore burns. The connected dash's identity names its backups: with none
// named, the newest one of that dash and kind read in a known state (or the one the user picks
// from the list); a backup of another dash, or one read from a half-written dash, only when the
// user says so a second time.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/ProgrammingLink.h"
#include "core/work/BackupCatalogue.h"
#include "core/work/BurnJob.h"
#include <optional>

struct BackupRestore {
    AppState& app;
    ProgrammingLink& link;
    UserPrompts& prompts;
    BurnJob& job; // its options say where the backups are, who picks and what is allowed

    struct Pick {
        std::optional<BackupEntry> entry; // nothing: refused or cancelled
        ByteText refusal; // why not (empty when the user cancelled the list)
        ByteText dashId; // the connected dash's, shown
        BackupCautions cautions; // what the user confirmed
        BackupCautions unconfirmed; // what the refusal was for
    };
    // named: a backup file (empty: choose). Before anything but the identity and, for the list,
    // the block reads go to the dash.
    Pick pick(const QString& named);
};
