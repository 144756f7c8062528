#pragma once
// One burn as the user lives it, for the configuration and for the engine map alike: read the
// dash's current image and keep it as a backup, show the review of every byte that will change
// and wait for the user's word, write the eight blocks (BlockBurn), read them back (BlockVerify),
// and add the burn to the history. The windows and dashctl only hand it the blocks.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/config/BurnReview.h"
#include "core/config/ConfigImage.h"
#include "core/config/ProgPanes.h"
#include "core/dash/ProgrammingLink.h"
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
    };
    struct Result {
        Outcome outcome = Outcome::Refused; // Refused: the image cannot be burned, nothing was sent
        BurnReview review;
        QList<ByteText> reasons; // why it failed
        bool ok() const { return outcome == Outcome::Burned; }
    };

    BurnJob(AppState& app, ProgPanes& panes, ProgrammingLink& link, UserPrompts& prompts, Kind kind);

    BurnOptions options;
    ByteText verifyHeader; // the header of the read-back text
    const char* textName = "image"; // for the verify's reasons
    std::function<void(const ByteText&)> failLine; // where failure lines go (Text1 by default)
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    Result run(const Input& input);

    // The setting [Burn] Review: true unless switched off.
    static bool reviewSetting();

private:
    struct Backup {
        bool ok = false;
        ByteText why;
        ConfigImage::Blocks blocks{};
        QList<ByteText> replies; // the eight block replies
    };
    Backup readBackup();
    QString saveBackup(const Backup& backup, QString* path);
    void record(const Result& result, const ByteText& outcome);
    ByteText what() const { return m_kind == Kind::Config ? "dash" : "E.C.U."; }

    AppState& m_app;
    ProgPanes& m_panes;
    ProgrammingLink& m_link;
    UserPrompts& m_prompts;
    Kind m_kind;
    QList<ByteText> m_reasons;
};
