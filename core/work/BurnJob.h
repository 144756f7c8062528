#pragma once
// One burn as the user lives it, for the configuration and for the engine map alike: read the
// dash's current image and keep it as a backup, show the review of every byte that will change
// and wait for the user's word, write the eight blocks (BlockBurn), read them back (BlockVerify),
// and add the burn to the history. The windows and dashctl only hand it the blocks.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/config/ConfigImage.h"
#include "core/link/ProgrammingLink.h"
#include "core/work/BackupCatalogue.h"
#include "core/work/BurnReview.h"
#include "core/work/ProgPanes.h"
#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

// How burns are run; the window or dashctl sets it up once.
struct BurnOptions {
    BurnReviewer* reviewer = nullptr; // nobody to ask means nobody said yes: no write
    QString backups; // the backups folder; empty: the default one
    std::optional<bool> review; // ask before writing; unset: the setting [Burn] Review (default on)
    bool dryRun = false; // stop after the review: nothing written, no backup kept
    bool noHistory = false; // burn even when burns.log cannot be written (else the user is asked)
    // Restore: who picks a backup when none is named (nobody: the newest in a known state of the
    // connected dash), and the backups burned without a second question.
    BackupChooser* chooser = nullptr;
    bool otherDash = false; // a backup of another dash
    bool halfWritten = false; // a backup read from a dash that may have been half written
};

class BurnJob {
public:
    enum class Kind { Config, Map };
    enum class Outcome { Refused, Burned, Failed, Cancelled, NoBackup, DryRun };

    struct Input {
        ConfigImage::Blocks blocks{};
        QString source; // the file burned, or what the text came from
        ByteText fileDashId; // the Dash ID the image names, if any
        QList<ByteText> warnings; // checksum lines that do not match their data
        QString restoring; // the backup being burned back (empty: an ordinary burn)
    };
    struct Result {
        Outcome outcome = Outcome::Refused; // Refused: the image cannot be burned, nothing was sent
        BurnReview review;
        QList<ByteText> reasons; // why it failed
        // After a failure: the backup that puts the dash back as it was (empty: none known), and
        // the block the dash may still be taking data for (0: none; nothing more was sent).
        QString restoreWith;
        int openBlock = 0;
        BackupCautions unconfirmed; // a restore refused for want of a second word

        bool ok() const { return outcome == Outcome::Burned; }
    };

    // The dash as it is now: the identity and the eight blocks.
    struct DashRead {
        bool ok = false;
        ByteText why;
        ConfigImage::Blocks blocks{};
        QList<ByteText> replies; // the eight block replies
    };

    BurnJob(AppState& app, ProgPanes& panes, ProgrammingLink& link, UserPrompts& prompts, Kind kind);

    BurnOptions options;
    ByteText verifyHeader; // the header of the read-back text
    const char* textName = "image"; // for the verify's reasons
    std::function<void(const ByteText&)> failLine; // where failure lines go (Text1 by default)
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    Result run(const Input& input);
    DashRead readDash();

    // The setting [Burn] Review: true unless switched off.
    static bool reviewSetting();
    BackupKind backupKind() const { return m_kind == Kind::Config ? BackupKind::Config : BackupKind::Map; }

    // Before anything goes to a dash whose output is held (a failure inside a block): asks
    // whether the dash has been switched off and on since. Yes frees the port; true when free.
    static bool confirmRestarted(SerialPort* port, UserPrompts& prompts);

private:
    QString saveBackup(const DashRead& backup, const Input& input, QString* path);
    void record(const Result& result, const ByteText& outcome);
    ByteText what() const { return m_kind == Kind::Config ? "dash" : "E.C.U."; }

    AppState& m_app;
    ProgPanes& m_panes;
    ProgrammingLink& m_link;
    UserPrompts& m_prompts;
    Kind m_kind;
    QList<ByteText> m_reasons;
};
