/*
 * Runs one burn from start to end. run reads the device into a Backup (readBackup) and saves it
 * (saveBackup) before anything is sent, then shows the byte review and asks the reviewer. It
 * writes through BlockBurn and checks through BlockVerify, and finally adds a line to the burn
 * history (record). m_reasons is shared by BlockBurn and BlockVerify and collects every failure.
 * The Outcome in Result tells at which step the burn stopped.
 */
#include "core/dash/BurnJob.h"

#include "core/base/AppSettings.h"
#include "core/config/BackupFolder.h"
#include "core/config/BurnHistory.h"
#include "core/config/MapFile.h"
#include "core/dash/BlockBurn.h"
#include "core/dash/BlockVerify.h"
#include <QFileInfo>
#include <algorithm>

using Colour = ProgPanes::Colour;

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

BurnJob::BurnJob(AppState& app, ProgPanes& panes, ProgrammingLink& link, UserPrompts& prompts, Kind kind)
    : m_app(app), m_panes(panes), m_link(link), m_prompts(prompts), m_kind(kind)
{
    // Failure lines go to Text1 unless a caller replaces failLine.
    failLine = [this](const ByteText& line) { m_panes.Text1.append(line); };
}

bool BurnJob::reviewSetting() { return openAppSettings()->value(QStringLiteral("Burn/Review"), true).toBool(); }

BurnJob::Backup BurnJob::readBackup()
{
    Backup b;
    if (!m_link.READ_DashID()) {
        b.why = "the " + what() + " did not answer the identity request";
        return b;
    }
    // Blocks are read in order 1..8. The first bad block ends the read, leaving ok false and why
    // naming that block.
    for (int n = 1; n <= 8; ++n) {
        const BlockResult r =
            m_link.readBlock(std::uint8_t(0xE0 + n), startMarker(n), endMarker(n), ProgrammingLink::Target::Backup);
        if (r.outcome == BlockResult::Outcome::BadChecksum)
            b.why = "block " + number(n) + " came back with a bad checksum";
        else if (r.outcome == BlockResult::Outcome::PortClosed)
            b.why = "block " + number(n) + " could not be read: the port is closed";
        else if (!r.good())
            b.why = "block " + number(n) + " did not answer";
        if (!b.why.isEmpty())
            return b;
        // Only the first 256 bytes of the reply go into the block array. The whole reply is kept,
        // since saveBackup rebuilds the configuration text from it.
        std::copy_n(r.reply.constData(), 256, b.blocks[size_t(n - 1)].begin());
        b.replies.append(r.reply);
    }
    b.ok = true;
    return b;
}

QString BurnJob::saveBackup(const Backup& backup, QString* path)
{
    const BackupFolder folder(options.backups);
    if (QString why = folder.make(); !why.isEmpty())
        return why;
    const bool config = m_kind == Kind::Config;
    *path = folder.newFile(now(), m_app.prog.DashID, QLatin1String(config ? "KXC" : "KXM"));
    if (config) {
        // The image exactly as a read of the dash writes it.
        ByteText text = ConfigImage::header(now()) + ConfigImage::identityLines(m_app.prog);
        for (int n = 1; n <= 8; ++n) {
            const ByteText& reply = backup.replies[n - 1];
            // Every section is marked with a good checksum, since readBackup keeps only replies
            // that did not come back with a bad checksum.
            text += blockSection(reply, blockSum(reply), startMarker(n), endMarker(n)) + TAB + "<CheckSum GOOD>" + CRLF;
        }
        return ConfigImage::writeFile(*path, text).error;
    }
    // A map file as a map read leaves it: the eight blocks first, zeros after them.
    std::array<std::uint8_t, MapFile::Size> image{};
    // Block n fills bytes n*256 .. n*256+255. The eight blocks fill 2048 of the 4097 bytes, and
    // the rest stay zero.
    for (int n = 0; n < 8; ++n)
        std::copy(backup.blocks[size_t(n)].begin(), backup.blocks[size_t(n)].end(), image.begin() + n * 256);
    return MapFile::write(*path, image).error;
}

void BurnJob::record(const Result& result, const ByteText& outcome)
{
    ByteText reasons;
    // The reasons become one history field, joined with "; ".
    for (const ByteText& r : result.reasons)
        reasons += (reasons.isEmpty() ? "" : "; ") + r;
    const BurnRecord rec{now(),  m_app.prog.DashID.trimmed(), result.review.source, result.review.backup, outcome,
                         reasons};
    const QString folder = BackupFolder(options.backups).path();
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
    m_reasons.clear();
    m_app.prog.LinkFail = false;

    // The dash as it is now, kept before anything is written.
    const Backup before = readBackup();
    // A dry run still reads the backup, since the review compares against it, but it does not save
    // it.
    if (before.ok && !options.dryRun) {
        QString path;
        if (const QString why = saveBackup(before, &path); !why.isEmpty()) {
            res.reasons.append("the backup could not be saved: " + fromDisplay(why));
        } else {
            res.review.backup = path;
        }
    }
    // A backup that could not be read or saved stops the burn before any write. In a dry run this
    // still happens when the read fails, but no history line is written.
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
    res.review.dashId = m_app.prog.DashID.trimmed();
    // The review lists the bytes that differ between the device as just read and the blocks to be
    // burned.
    res.review.changes = BurnReview::compare(before.blocks, input.blocks);
    m_panes.Text1.append(CRLF + res.review.text());

    if (options.dryRun) {
        res.outcome = Outcome::DryRun;
        m_panes.setMessage("<- Review only: nothing was sent ->", Colour::Blue);
        return res;
    }
    // options.review wins when it is set; otherwise the setting decides. When a review is needed,
    // a missing reviewer counts as a refusal.
    if (options.review.value_or(reviewSetting()) && !(options.reviewer && options.reviewer->confirmBurn(res.review))) {
        res.outcome = Outcome::Cancelled;
        m_panes.Text1.append(ByteText("Burn cancelled: nothing was sent.") + CRLF);
        m_panes.setMessage("<- BURN cancelled: nothing was sent ->", Colour::Blue);
        record(res, "CANCELLED");
        return res;
    }

    // BlockBurn and BlockVerify both append to m_reasons, so every reason from the write and the
    // check ends up in one list.
    const BlockBurn::Result written = BlockBurn{m_app, m_panes, m_link, m_reasons}.write(input.blocks);
    bool verified = false;
    if (written.complete) {
        BlockVerify verify{m_app, m_panes, m_prompts, m_link, m_reasons, textName, failLine};
        verified = verify.all(verifyHeader, input.blocks);
        m_panes.setBar(26);
    }
    // A failed check with no reason given still gets one, so a failure is never recorded without a
    // reason.
    if (m_reasons.isEmpty() && !verified)
        m_reasons.append("the " + what() + " stopped answering");
    res.reasons = m_reasons;
    // Burned only when the write was complete, the check passed and no step gave a reason.
    if (written.complete && verified && m_reasons.isEmpty()) {
        res.outcome = Outcome::Burned;
        m_panes.Text1.append("Programming O.K.");
        m_panes.setMessage("<- Programming O.K. ->", Colour::Blue);
        m_panes.setBar(32);
        record(res, "OK");
        return res;
    }

    res.outcome = Outcome::Failed;
    for (const ByteText& why : std::as_const(m_reasons))
        failLine("FAIL: " + why + CRLF);
    const ByteText backupName = fromDisplay(QFileInfo(res.review.backup).fileName());
    ByteText caption = "Programming FAIL !!!!";
    if (!written.complete) {
        // Block 0 means the write stopped before any block was written, which the messages
        // describe as erased blocks. Any other number names the block that may be half written.
        const ByteText half = written.block == 0 ? "erased blocks" : "a half-written block " + number(written.block);
        failLine("The " + what() + " may hold " + half + ". Burning the backup " + backupName +
                 " (Restore Backup) restores it." + CRLF);
        caption += written.block == 0 ? " The " + what() + " may be erased:"
                                      : " Block " + number(written.block) + " may be half written:";
        caption += " burn the backup to restore it";
    } else {
        failLine("The backup " + backupName + " holds the " + what() + " as it was before this burn." + CRLF);
    }
    m_panes.Text1.append("Programming FAIL !!!!");
    m_panes.showFailure(caption);
    record(res, "FAIL");
    return res;
}
