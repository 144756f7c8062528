/*
 * Runs one burn of eight blocks into the dash, with a check before each step. run refuses while a
 * block may still be open and checks that burns.log can be written. It then reads the dash in
 * full, keeps that as a labelled backup, shows the review, writes and verifies the blocks, and
 * records the outcome. A failure names a backup to restore from, and a failure inside a block
 * holds the port until confirmRestarted gets a Yes.
 */
#include "core/work/BurnJob.h"

#include "core/base/AppSettings.h"
#include "core/config/DashIdText.h"
#include "core/config/MapFile.h"
#include "core/link/BlockBurn.h"
#include "core/link/BlockVerify.h"
#include "core/link/LinkBytes.h"
#include "core/work/BackupCatalogue.h"
#include "core/work/BackupFolder.h"
#include "core/work/BurnHistory.h"
#include <QFileInfo>
#include <algorithm>

using Colour = ProgPanes::Colour;

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

BurnJob::BurnJob(AppState& app, ProgPanes& panes, ProgrammingLink& link, UserPrompts& prompts, Kind kind)
    : m_app(app), m_panes(panes), m_link(link), m_prompts(prompts), m_kind(kind)
{
    // By default failure lines go to the log pane; because failLine is an assignable member,
    // another sink can replace it.
    failLine = [this](const ByteText& line) { m_panes.Text1.append(line); };
}

// Without a stored setting, the review is on.
bool BurnJob::reviewSetting() { return openAppSettings()->value(QStringLiteral("Burn/Review"), true).toBool(); }

BurnJob::DashRead BurnJob::readDash()
{
    DashRead b;
    // The blocks are read only after the identity answers. The first block that fails ends the
    // read with ok false, and b.blocks then holds only the blocks before it.
    if (!m_link.READ_DashID()) {
        b.why = "the " + what() + " did not answer the identity request";
        return b;
    }
    for (int n = 1; n <= 8; ++n) {
        const BlockResult r =
            m_link.readBlock(LinkBytes::readBlock(n), startMarker(n), endMarker(n), ProgrammingLink::Target::Backup);
        // A bad checksum and a closed port get their own reasons; any other outcome that is not
        // good counts as no answer.
        if (r.outcome == BlockResult::Outcome::BadChecksum)
            b.why = "block " + number(n) + " came back with a bad checksum";
        else if (r.outcome == BlockResult::Outcome::PortClosed)
            b.why = "block " + number(n) + " could not be read: the port is closed";
        else if (!r.good())
            b.why = "block " + number(n) + " did not answer";
        if (!b.why.isEmpty())
            return b;
        // The first 256 bytes of each reply go into the image. The whole reply is kept too,
        // because the configuration backup writes the replies as they came.
        std::copy_n(r.reply.constData(), 256, b.blocks[size_t(n - 1)].begin());
        b.replies.append(r.reply);
    }
    b.ok = true;
    return b;
}

QString BurnJob::saveBackup(const DashRead& backup, const Input& input, QString* path)
{
    const BackupFolder folder(options.backups);
    if (QString why = folder.make(); !why.isEmpty())
        return why;
    const ByteText dashId = DashIdText::shown(m_app.prog.DashID);
    // The dash as it was last kept needs no second copy (a cancelled review of an unchanged dash,
    // a retried burn): the newest backup of the same dash and kind stands for it.
    const BackupCatalogue catalogue(folder.path());
    // Any backup of this dash and kind is compared, known or not. When the blocks are equal, that
    // file is reused and its label, whatever its state, stays as it was.
    if (const auto last = catalogue.newest(dashId, backupKind(), false); last && last->blocks == backup.blocks) {
        *path = last->path;
        return {};
    }
    BackupLabel label;
    label.dashId = dashId;
    label.kind = backupKind();
    label.when = now();
    label.why = input.restoring.isEmpty() ? "before the burn of " + fromDisplay(input.source)
                                          : "before the restore of " + fromDisplay(input.restoring);
    // The state comes from burns.log: a FAIL after a kept backup, with no later OK for this Dash
    // ID, marks the new backup half-written.
    label.state = BurnHistory::halfWritten(BurnHistory::read(folder.path()), dashId) ? BackupLabel::State::HalfWritten
                                                                                     : BackupLabel::State::Known;
    const bool config = m_kind == Kind::Config;
    *path = folder.newFile(now(), m_app.prog.DashID, QLatin1String(config ? "KXC" : "KXM"));
    if (config) {
        // The image exactly as a read of the dash writes it, behind its label.
        ByteText text = label.line() + CRLF + ConfigImage::header(now()) + ConfigImage::identityLines(m_app.prog);
        for (int n = 1; n <= 8; ++n) {
            const ByteText& reply = backup.replies[n - 1];
            // Each block is written with its own sum and marked GOOD, since readDash returns ok
            // only when no block came back with a bad checksum.
            text += blockSection(reply, blockSum(reply), startMarker(n), endMarker(n)) + TAB + "<CheckSum GOOD>" + CRLF;
        }
        return ConfigImage::writeFile(*path, text).error;
    }
    // A map file as a map read leaves it: the eight blocks first, zeros after them; the label
    // in the notes beside it.
    std::array<std::uint8_t, MapFile::Size> image{};
    for (int n = 0; n < 8; ++n)
        std::copy(backup.blocks[size_t(n)].begin(), backup.blocks[size_t(n)].end(), image.begin() + n * 256);
    if (const QString why = MapFile::write(*path, image).error; !why.isEmpty())
        return why;
    // The notes are written only after the map file itself was written without error.
    return MapFile::writeNotes(*path, label.line() + CRLF);
}

void BurnJob::record(const Result& result, const ByteText& outcome)
{
    ByteText reasons;
    // The reasons are joined with "; ", so two reasons a and b become "a; b" in one field.
    for (const ByteText& r : result.reasons)
        reasons += (reasons.isEmpty() ? "" : "; ") + r;
    const BurnRecord rec{
        now(), DashIdText::shown(m_app.prog.DashID), result.review.source, result.review.backup, outcome, reasons};
    const QString folder = BackupFolder(options.backups).path();
    // A history that cannot be written does not change the result; it only adds a line to the log
    // pane.
    if (const QString why = BurnHistory::append(folder, rec); !why.isEmpty())
        failLine("The burn history could not be written: " + fromDisplay(why) + CRLF);
}

BurnJob::Result BurnJob::run(const Input& input)
{
    Result res;
    res.review.what = what();
    res.review.source = input.source;
    res.review.fileDashId = input.fileDashId;
    res.review.warnings = input.warnings;
    // m_reasons collects what the block writer and verifier report, so it is cleared to let a
    // second run of the same job start empty.
    m_reasons.clear();
    m_app.prog.LinkFail = false;

    // heldBlock is nonzero while a block may still be open from an earlier failure, and then not
    // even the identity request is sent.
    if (const int open = m_app.MSComm1 ? m_app.MSComm1->heldBlock() : 0) {
        res.reasons.append("block " + number(open) + " of the " + what() +
                           " may still be taking data: switch it off and on first");
        failLine("Nothing was sent: " + res.reasons.constLast() + "." + CRLF);
        m_panes.showFailure("<- BURN stopped: switch the " + what() + " off and on first ->");
        return res;
    }
    // A burn nobody can trace later is not started unasked.
    if (!options.dryRun && !options.noHistory) {
        const QString folder = BackupFolder(options.backups).path();
        if (const QString why = BurnHistory::writable(folder); !why.isEmpty()) {
            const QString question =
                QStringLiteral(
                    "The burn history (burns.log) cannot be written:\r\n%1\r\n\r\nBurn anyway, with no record "
                    "of the burn?")
                    .arg(why);
            if (m_prompts.message(BoxIcon::Exclamation, question, BoxButtons::YesNo, QStringLiteral("Burn history")) !=
                BoxAnswer::Yes) {
                res.reasons.append("the burn history cannot be written: " + fromDisplay(why));
                failLine("Nothing was sent: " + res.reasons.constLast() + "." + CRLF);
                m_panes.showFailure("<- BURN stopped: the burn history cannot be written, nothing was sent ->");
                return res;
            }
            failLine("The burn goes on without a record in burns.log: " + fromDisplay(why) + CRLF);
        }
    }

    // The dash as it is now, kept before anything is written.
    const DashRead before = readDash();
    // A dry run still reads the dash, for the review, but keeps no backup file.
    if (before.ok && !options.dryRun) {
        QString path;
        if (const QString why = saveBackup(before, input, &path); !why.isEmpty()) {
            res.reasons.append("the backup could not be saved: " + fromDisplay(why));
        } else {
            res.review.backup = path;
        }
    }
    // No burn goes on without a saved backup. The FAIL is recorded with an empty backup path,
    // which halfWritten passes over, so the dash is not marked half-written by it. A dry run whose
    // read failed also ends here, with no record.
    if (!before.ok || !res.reasons.isEmpty()) {
        if (!before.ok)
            res.reasons.append("no backup: " + before.why);
        res.outcome = Outcome::NoBackup;
        m_prompts.beep();
        for (const ByteText& why : std::as_const(res.reasons))
            failLine("FAIL: " + why + CRLF);
        failLine("Nothing was sent to the " + what() + "." + CRLF);
        m_panes.showFailure(before.ok
                                ? "<- BURN FAIL: the backup could not be saved, nothing was sent ->"
                                : "<- BURN FAIL: no backup of the " + what() + " could be read, nothing was sent ->");
        if (!options.dryRun)
            record(res, "FAIL");
        return res;
    }
    res.review.dashId = DashIdText::shown(m_app.prog.DashID);
    // The review compares the dash as it was just read with the blocks about to be burned.
    res.review.changes = BurnReview::compare(before.blocks, input.blocks);
    m_panes.Text1.append(CRLF + res.review.text());

    if (options.dryRun) {
        res.outcome = Outcome::DryRun;
        m_panes.setMessage("<- Review only: nothing was sent ->", Colour::Blue);
        return res;
    }
    // Review is asked when the option says so or, when the option is unset, when the setting does.
    // With review on and no reviewer set, the burn is cancelled.
    if (options.review.value_or(reviewSetting()) && !(options.reviewer && options.reviewer->confirmBurn(res.review))) {
        res.outcome = Outcome::Cancelled;
        m_panes.Text1.append(ByteText("Burn cancelled: nothing was sent.") + CRLF);
        m_panes.setMessage("<- BURN cancelled: nothing was sent ->", Colour::Blue);
        record(res, "CANCELLED");
        return res;
    }

    // BlockBurn and BlockVerify add their reasons to m_reasons, and verification runs only when
    // every block was written.
    const BlockBurn::Result written = BlockBurn{m_link, m_reasons}.write(input.blocks);
    bool verified = false;
    if (written.complete) {
        BlockVerify verify{m_link, m_reasons, textName};
        verified = verify.all(verifyHeader, input.blocks);
        m_panes.setBar(26);
    }
    // A verification that failed without a reason still gets one, so the record and the log name
    // why.
    if (m_reasons.isEmpty() && !verified)
        m_reasons.append("the " + what() + " stopped answering");
    res.reasons = m_reasons;
    // Only written, verified and free of reasons counts as burned. RestoreWith is cleared then,
    // because the dash now holds what was burned.
    if (written.complete && verified && m_reasons.isEmpty()) {
        res.outcome = Outcome::Burned;
        m_app.prog.RestoreWith.clear();
        m_panes.Text1.append("Programming O.K.");
        m_panes.setMessage("<- Programming O.K. ->", Colour::Blue);
        m_panes.setBar(32);
        record(res, "OK");
        return res;
    }

    res.outcome = Outcome::Failed;
    for (const ByteText& why : std::as_const(m_reasons))
        failLine("FAIL: " + why + CRLF);
    // What restores the dash as it was: the backup just taken when the dash was in a known state,
    // else the newest one that was (a restore that failed names what it was restoring, never the
    // half-written dash it read first).
    res.restoreWith = res.review.backup;
    // When the backup just taken cannot be loaded or its label is not known, the newest
    // known-state backup of this dash is named instead. With none, the one just taken stays.
    if (const auto taken = BackupCatalogue::load(res.review.backup); !taken || !taken->label.known()) {
        const auto known =
            BackupCatalogue(options.backups).newest(DashIdText::shown(m_app.prog.DashID), backupKind(), true);
        if (known)
            res.restoreWith = known->path;
    }
    m_app.prog.RestoreWith = res.restoreWith;
    const ByteText backupName = fromDisplay(QFileInfo(res.restoreWith).fileName());
    ByteText caption = "Programming FAIL !!!!";
    if (written.openBlock) {
        // Any byte now, even a goodbye, could land in the block as data: the port sends nothing
        // until the dash has been switched off and on.
        res.openBlock = written.openBlock;
        // The held port is released only by confirmRestarted after the user says the dash was
        // switched off and on.
        if (m_app.MSComm1)
            m_app.MSComm1->holdOutput(written.openBlock);
        failLine("Block " + number(written.openBlock) +
                 " may still be taking data: nothing more was sent. Switch the " + what() +
                 " off and on before anything else." + CRLF);
    }
    if (!written.complete) {
        // A block of 0 gives "erased blocks"; block 4 gives "a half-written block 4", and the
        // caption says the same with the restore step.
        const ByteText half = written.block == 0 ? "erased blocks" : "a half-written block " + number(written.block);
        failLine("The " + what() + " may hold " + half + ". Burning the backup " + backupName +
                 " (Restore Backup) restores it." + CRLF);
        caption += written.block == 0 ? " The " + what() + " may be erased:"
                                      : " Block " + number(written.block) + " may be half written:";
        caption += written.openBlock ? " switch the " + what() + " off and on, then burn the backup to restore it"
                                     : ByteText(" burn the backup to restore it");
    } else {
        // Every block was written but verification failed, so the backup taken before the burn
        // still holds the earlier state.
        failLine("The backup " + backupName + " holds the " + what() + " as it was before this burn." + CRLF);
    }
    m_panes.Text1.append("Programming FAIL !!!!");
    m_panes.showFailure(caption);
    record(res, "FAIL");
    return res;
}

bool BurnJob::confirmRestarted(SerialPort* port, UserPrompts& prompts)
{
    // With no port or no held block there is nothing to confirm. A No keeps the port held; only a
    // Yes releases it.
    if (!port || port->heldBlock() == 0)
        return true;
    const QString question =
        QStringLiteral("A burn failed inside block %1: the dash may still take every byte it gets as data of that "
                       "block, so nothing has been sent to it since.\r\n\r\nSwitch the dash off and on now.\r\n\r\n"
                       "Has the dash been switched off and on since the failure?")
            .arg(port->heldBlock());
    if (prompts.message(BoxIcon::Exclamation, question, BoxButtons::YesNo,
                        QStringLiteral("Switch the dash off and on")) != BoxAnswer::Yes)
        return false;
    port->releaseOutput();
    return true;
}
