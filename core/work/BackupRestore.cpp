/*
 * Decides which backup file a restore burns, in a fixed order. A named file is read and its kind
 * checked, then the dash's identity is asked. Next comes either the user's pick from the list or
 * the newest known-state backup of that dash. Last, each caution is confirmed by a prompt unless
 * the job's options already allow it. Each refusal ends with a reason and no entry, and a
 * cancelled list ends with neither. The Pick is filled as the steps go, so a later refusal still
 * carries the Dash ID and the cautions.
 */
#include "core/work/BackupRestore.h"

#include "core/config/DashIdText.h"
#include <QFileInfo>

namespace {
ByteText fileName(const QString& path) { return fromDisplay(QFileInfo(path).fileName()); }
} // namespace

BackupRestore::Pick BackupRestore::pick(const QString& named)
{
    Pick p;
    const BackupKind kind = job.backupKind();
    const ByteText kindName = BackupLabel::kindName(kind);
    std::optional<BackupEntry> entry;
    if (!named.isEmpty()) {
        // The file is read before the dash hears a byte.
        entry = BackupCatalogue::load(named);
        if (!entry) {
            p.refusal = fileName(named) + " cannot be read as a " + kindName + " backup";
            return p;
        }
        // A map backup named for a configuration restore, or the reverse, is refused here, and the
        // message names both kinds.
        if (entry->label.kind != kind) {
            p.refusal = fileName(named) + " is a " + BackupLabel::kindName(entry->label.kind) + " backup, not a " +
                        kindName + " backup";
            return p;
        }
    }
    // Every later step compares backups against this identity, so nothing goes on without it.
    if (!link.READ_DashID()) {
        p.refusal = "the dash did not answer the identity request";
        return p;
    }
    p.dashId = DashIdText::shown(app.prog.DashID);
    const BackupCatalogue catalogue(job.options.backups);

    // The list is offered only when nothing was named and a chooser is set. The dash is read in
    // full first, so each entry can show how many bytes it would change.
    if (!entry && job.options.chooser) {
        const BurnJob::DashRead now = job.readDash();
        if (!now.ok) {
            p.refusal = "the dash could not be read for the list: " + now.why;
            return p;
        }
        // The connected dash's backups first, those of other dashes after them.
        QList<BackupEntry> own, others;
        for (const BackupEntry& e : catalogue.entries(kind))
            (e.label.dashId == p.dashId ? own : others).append(e);
        int chosen = -1;
        // The preselection is the first of the dash's own backups in a known state. Because the
        // catalogue lists newest first, that is the newest known one: with own = [half-written,
        // known, known], chosen is 1, and with none known it stays -1.
        for (int i = 0; i < own.size() && chosen < 0; ++i)
            if (own[i].label.known())
                chosen = i;
        const QList<BackupEntry> all = own + others;
        QList<int> differing;
        for (const BackupEntry& e : all)
            differing.append(BackupCatalogue::differing(e.blocks, now.blocks));
        const int picked = job.options.chooser->chooseBackup(all, differing, p.dashId, chosen);
        // An index outside the list counts as a cancel: the Pick goes back with no entry and an
        // empty refusal.
        if (picked < 0 || picked >= all.size())
            return p; // cancelled
        entry = all[picked];
    } else if (!entry) {
        // Without a chooser, only a known-state backup of this dash is taken unasked; a
        // half-written one is never the fallback.
        entry = catalogue.newest(p.dashId, kind, true);
        if (!entry) {
            p.refusal = "no " + kindName + " backup of Dash ID " + p.dashId + " read in a known state in " +
                        fromDisplay(catalogue.folder());
            return p;
        }
    }

    const ByteText name = fileName(entry->path);
    p.cautions = BackupCatalogue::cautions(*entry, p.dashId);
    // A caution the options already allow skips its prompt. The other-dash question comes first,
    // so a No to it never asks about the half-written state.
    if (p.cautions.otherDash && !job.options.otherDash) {
        const QString question = QStringLiteral("%1 was read from Dash ID %2; the connected dash is %3.\r\n\r\n"
                                                "Burn the other dash's backup into this dash?")
                                     .arg(toDisplay(name), toDisplay(entry->label.dashId), toDisplay(p.dashId));
        if (prompts.message(BoxIcon::Question, question, BoxButtons::YesNo, QStringLiteral("Another dash's backup")) !=
            BoxAnswer::Yes) {
            p.refusal = name + " is a backup of Dash ID " + entry->label.dashId + ", the connected dash is " + p.dashId;
            p.unconfirmed.otherDash = true;
            return p;
        }
    }
    if (p.cautions.halfWritten && !job.options.halfWritten) {
        const QString question = QStringLiteral("%1 was read from a dash that may have been half written: a burn to it "
                                                "had failed before.\r\n\r\nBurn it anyway?")
                                     .arg(toDisplay(name));
        if (prompts.message(BoxIcon::Question, question, BoxButtons::YesNo, QStringLiteral("Half-written backup")) !=
            BoxAnswer::Yes) {
            p.refusal = name + " was read from a dash that may have been half written";
            p.unconfirmed.halfWritten = true;
            return p;
        }
    }
    // p.cautions keeps every caution found, whether it was asked or allowed by option, so the
    // caller can tell what went through.
    p.entry = entry;
    return p;
}
