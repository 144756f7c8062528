/*
 * Runs the commands both programming windows share over the panes, prompts and link it is given.
 * Each command starts with refuseWhileBusy. Burns go through burnFrame, which checks the port and
 * the restart confirmation, holds a BusyScope while its body runs, and lets the body decide
 * whether Burn is offered afterwards. runBurn and restore configure a BurnJob through setUp, keep
 * its result in m_lastBurn, and call burned on success, while specialisations supply the header,
 * file reading, saving and restore hooks.
 */
#include "core/work/ProgrammingWorkflow.h"

#include "core/base/UnsavedWork.h"
#include "core/config/ConfigImage.h"
#include "core/logs/DialogFolder.h"
#include "core/work/BackupRestore.h"
#include "core/work/BlockRead.h"
#include "core/work/PortGuard.h"
#include <QFileInfo>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

ProgrammingWorkflow::ProgrammingWorkflow(AppState& app, ProgPanes& panes, UserPrompts& prompts, ProgrammingLink& link,
                                         const WorkflowKind& kind)
    : m_app(app), m_panes(panes), m_prompts(prompts), m_link(link), m_kind(kind)
{ }

bool ProgrammingWorkflow::refuseWhileBusy()
{
    if (!m_panes.busy())
        return false;
    // A refusal only beeps and touches no pane, so the command already waiting keeps its status
    // line.
    m_prompts.beep();
    return true;
}

void ProgrammingWorkflow::clear()
{
    m_panes.setMessage("Quarvelin Dash Status", Colour::Blue);
    m_panes.setEnabled(Button::save, false);
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    m_panes.setBar(0);
    m_panes.setCaption(QLatin1String(m_kind.caption));
}

bool ProgrammingWorkflow::dashRestarted()
{
    if (BurnJob::confirmRestarted(m_app.MSComm1, m_prompts))
        return true;
    // The refusal shows in red with Bar32 at 0, and no byte has been sent.
    m_panes.showFailure("<- Nothing sent: switch the dash off and on first ->");
    return false;
}

bool ProgrammingWorkflow::burnFrame(const std::function<bool()>& body, bool textBurn)
{
    if (refuseWhileBusy())
        return false;
    clear();
    // The reset comes before any guard, so a burn stopped at the port or the restart question
    // reports a default result rather than the previous burn's.
    m_lastBurn = {};
    // A closed port returns true: the command ran and was answered with the no-connection message.
    // Only the busy refusal returns false.
    if (!requirePort(m_app.MSComm1, m_panes))
        return true;
    // With no text the restart question is not asked. In either case Burn, which clear() turned
    // off, is offered again so the user can retry.
    if (textBurn && (m_panes.LogText.isEmpty() || !dashRestarted())) {
        m_panes.setEnabled(Button::SENDecu_FILE, true);
        return true;
    }
    // A restore refused at the restart question leaves Burn off, as clear() left it.
    if (!textBurn && !dashRestarted())
        return true;
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    const bool offered = body();
    // Burn stays off while the body sends; afterwards the body's answer decides whether it is
    // offered.
    m_panes.setEnabled(Button::SENDecu_FILE, offered);
    return true;
}

void ProgrammingWorkflow::setUp(BurnJob& job)
{
    job.options = m_burnOptions;
    job.verifyHeader = textHeader();
    job.textName = m_kind.textName;
    // failLine is virtual, so the job's failure lines reach the specialisation's override.
    job.failLine = [this](const ByteText& line) { failLine(line); };
    // The job takes this clock, so a test that fixes now also fixes the job's date stamps.
    job.now = now;
}

void ProgrammingWorkflow::runBurn(const BurnJob::Input& input)
{
    BurnJob job(m_app, m_panes, m_link, m_prompts, m_kind.burn);
    setUp(job);
    m_lastBurn = job.run(input);
    if (m_lastBurn.ok())
        burned();
}

bool ProgrammingWorkflow::burn()
{
    return burnFrame(
        [this] {
            m_panes.Text1.clear();
            // Every section is read before the first byte goes out.
            const ConfigImage::ImageParse image = ConfigImage::parseImage(m_panes.LogText.text());
            // A text that fails to parse stops before runBurn, and returning true offers Burn
            // again for a corrected text.
            if (!image.ok) {
                m_prompts.beep();
                failLine("Cannot burn: " + image.error + CRLF + "Nothing was sent to the " + dashName() + "." + CRLF);
                m_panes.showFailure("<- BURN stopped: " + image.error + " ->");
                return true;
            }
            // Checksum notes and a missing Dash ID become review warnings, not refusals.
            QList<ByteText> warnings = image.checksumNotes;
            const ByteText fileDashId = ConfigImage::dashIdOf(m_panes.LogText.text());
            if (fileDashId.isEmpty())
                warnings.append("the " + ByteText(m_kind.textName) +
                                " has no Dash ID line: nothing tells which dash it was read from");
            // The last field is empty for a text burn; restore passes the backup's path there.
            runBurn({image.blocks, burnSource(), fileDashId, warnings, {}});
            return true;
        },
        true);
}

bool ProgrammingWorkflow::restore(const QString& named)
{
    // This is read before burnFrame's clear() turns the button off, so burnOfferedAfterRestore
    // learns whether Burn was offered before the restore.
    const bool offered = m_panes.enabled(Button::SENDecu_FILE);
    return burnFrame([&] {
        m_panes.Text1.clear();
        BurnJob job(m_app, m_panes, m_link, m_prompts, m_kind.burn);
        setUp(job);
        const BackupRestore::Pick pick = BackupRestore{m_app, m_link, m_prompts, job}.pick(named);
        // No entry means either a refusal (with a reason) or a cancel by the user (no reason).
        if (!pick.entry) {
            if (!pick.refusal.isEmpty()) {
                m_prompts.beep();
                // The refusal is recorded in lastBurn so callers see why nothing was burned.
                m_lastBurn.reasons = {pick.refusal};
                m_lastBurn.unconfirmed = pick.unconfirmed;
                failLine("Restore stopped: " + pick.refusal + "." + CRLF + "Nothing was burned." + CRLF);
                m_panes.showFailure("<- RESTORE stopped: " + pick.refusal + " ->");
            } else {
                m_panes.setMessage("<- Restore cancelled: nothing was sent ->", Colour::Blue);
            }
        } else {
            const QList<ByteText> warnings = restoring(*pick.entry);
            m_lastBurn =
                job.run({pick.entry->blocks, pick.entry->path, pick.entry->label.dashId, warnings, pick.entry->path});
            if (m_lastBurn.ok())
                burned();
        }
        return burnOfferedAfterRestore(offered);
    });
}

bool ProgrammingWorkflow::openFile()
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    clear();
    const QString name =
        m_prompts.openFileName(QLatin1String(m_kind.openTitle), QLatin1String(m_kind.fileFilter), m_folder);
    // An empty name means the dialog was cancelled; the panes have still been reset.
    if (!name.isEmpty())
        readFile(name);
    return true;
}

bool ProgrammingWorkflow::openPath(const QString& name)
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    clear();
    readFile(name);
    return true;
}

bool ProgrammingWorkflow::addNote()
{
    if (refuseWhileBusy())
        return false;
    if (m_panes.LogText.isEmpty())
        return true;
    const std::optional<QString> answer = m_prompts.input(QLatin1String(m_kind.noteTitle));
    // A cancelled or empty answer adds nothing and does not call noted.
    if (!answer || answer->isEmpty())
        return true;
    const ByteText note = "NOTES: " + fromDisplay(*answer) + CRLF;
    // The note and a blank line go at the top of both the image text and the summary.
    m_panes.LogText.prepend(note + CRLF);
    m_panes.Text_ID.prepend(note + CRLF);
    noted();
    return true;
}

bool ProgrammingWorkflow::settleUnsaved()
{
    if (!hasUnsavedWork())
        return true;
    // The save callback reports success only if saving really cleared the unsaved state, so a
    // failed save is not taken as settled.
    return settleUnsavedWork(m_prompts, QLatin1String(m_kind.unsavedQuestion), QLatin1String(m_kind.caption), [this] {
        saveWork();
        return !hasUnsavedWork();
    });
}

bool ProgrammingWorkflow::readImage(const char* what, const std::function<BlockResult(int n)>& readBlock,
                                    const std::function<void()>& started, const std::function<void()>& finished)
{
    if (refuseWhileBusy())
        return false;
    if (!requirePort(m_app.MSComm1, m_panes))
        return true;
    if (!dashRestarted())
        return true;
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    // started runs only after both guards pass, so a refused read never calls it.
    started();
    // clear() does not touch Read, so it is turned off here and on again only after finished.
    m_panes.setEnabled(ProgPanes::Button::READecu_EEPROM, false);
    clear();
    m_panes.LogText.set(textHeader());
    m_panes.Text1.clear();
    m_panes.LogText_Verify.clear();
    // The identity is requested from the dash before its lines are appended from app.prog.
    m_link.READ_DashID();
    m_panes.LogText.append(ConfigImage::identityLines(m_app.prog));
    readEightBlocks(m_panes, what, readBlock);
    finished();
    m_panes.setEnabled(ProgPanes::Button::READecu_EEPROM, true);
    return true;
}

bool ProgrammingWorkflow::fileDone(const QString& name, bool ok, const QString& error, const QString& caption)
{
    if (!ok) {
        m_prompts.beep();
        // The error text is shown under the caption passed in.
        m_prompts.message(BoxIcon::Question, caption, BoxButtons::Ok, {}, error);
        return false;
    }
    // Only a success moves the dialogs' start folder and the remembered Configs folder.
    m_folder = QFileInfo(name).absolutePath();
    rememberDialogFolder(DialogKind::Configs, name);
    return true;
}
