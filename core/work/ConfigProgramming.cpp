#include "core/work/ConfigProgramming.h"
#include "core/base/UnsavedWork.h"
#include "core/link/BlockRead.h"
#include "core/link/LinkBytes.h"
#include "core/logs/DialogFolder.h"
#include "core/work/BackupFolder.h"
#include "core/work/BackupRestore.h"

#include <QFileInfo>
#include <algorithm>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

namespace {
const char kFilter[] = "Config files (*.KXC)|*.KXC";
} // namespace

ConfigProgramming::ConfigProgramming(AppState& app, ProgPanes& panes, UserPrompts& prompts)
    : m_app(app), m_panes(panes), m_prompts(prompts), m_link(app, panes)
{ }

bool ConfigProgramming::refuseWhileBusy()
{
    if (!m_panes.busy())
        return false;
    m_prompts.beep();
    return true;
}

void ConfigProgramming::clear()
{
    m_panes.setMessage("Quarvelin Dash Status", Colour::Blue);
    m_panes.setEnabled(Button::save, false);
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    m_panes.setBar(0);
    m_panes.setCaption(QStringLiteral("Quarvelin Configs"));
}

bool ConfigProgramming::read()
{
    if (refuseWhileBusy())
        return false;
    if (!m_app.MSComm1 || !m_app.MSComm1->portOpen()) {
        m_panes.showNoConnection();
        return true;
    }
    if (!dashRestarted())
        return true;
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    m_panes.setEnabled(Button::READecu_EEPROM, false);
    clear();
    m_panes.LogText.set(ConfigImage::header(now()));
    m_source = QStringLiteral("the image read from the dash");
    m_panes.Text1.clear();
    m_panes.LogText_Verify.clear();
    m_link.READ_DashID();
    m_panes.LogText.append(ConfigImage::identityLines(m_app.prog));

    readEightBlocks(m_panes, "Config", [this](int n) {
        return m_link.READeeprom_ECU_msComm(LinkBytes::readBlock(n), startMarker(n), endMarker(n));
    });
    m_edits.startFromRead();
    m_panes.setEnabled(Button::READecu_EEPROM, true);
    return true;
}

bool ConfigProgramming::TextBlock_to_IOmemBuf(int n)
{
    const ConfigImage::SectionParse p = ConfigImage::parseSection(m_panes.LogText.text(), startMarker(n), endMarker(n));
    std::copy_n(p.bytes.begin(), p.count, m_app.prog.IOmemBuf.begin());
    if (!p.ok) {
        m_prompts.beep();
        return false;
    }
    m_panes.Text1.append(CRLF);
    return true;
}

bool ConfigProgramming::burn()
{
    if (refuseWhileBusy())
        return false;
    clear();
    m_lastBurn = {};
    if (!m_app.MSComm1 || !m_app.MSComm1->portOpen()) {
        m_panes.showNoConnection();
        return true;
    }
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    if (m_panes.LogText.isEmpty() || !dashRestarted()) {
        m_panes.setEnabled(Button::SENDecu_FILE, true);
        return true;
    }
    m_panes.Text1.clear();

    // Every section is read before the first byte goes out.
    const ConfigImage::ImageParse image = ConfigImage::parseImage(m_panes.LogText.text());
    if (!image.ok) {
        m_prompts.beep();
        m_panes.Text1.append("Cannot burn: " + image.error + CRLF + "Nothing was sent to the dash." + CRLF);
        m_panes.showFailure("<- BURN stopped: " + image.error + " ->");
        m_panes.setEnabled(Button::SENDecu_FILE, true);
        return true;
    }
    QList<ByteText> warnings = image.checksumNotes;
    const ByteText fileDashId = ConfigImage::dashIdOf(m_panes.LogText.text());
    if (fileDashId.isEmpty())
        warnings.append("the image has no Dash ID line: nothing tells which dash it was read from");
    BurnJob job(m_app, m_panes, m_link, m_prompts, BurnJob::Kind::Config);
    setUp(job);
    m_lastBurn = job.run({image.blocks, m_source, fileDashId, warnings, {}});
    if (m_lastBurn.ok()) // verified: the dash now holds the image
        m_edits.startFromRead();
    m_panes.setEnabled(Button::SENDecu_FILE, true);
    return true;
}

void ConfigProgramming::setUp(BurnJob& job)
{
    job.options = m_burnOptions;
    job.verifyHeader = ConfigImage::header(now());
    job.now = now;
}

bool ConfigProgramming::dashRestarted()
{
    if (BurnJob::confirmRestarted(m_app.MSComm1, m_prompts))
        return true;
    m_panes.showFailure("<- Nothing sent: switch the dash off and on first ->");
    return false;
}

void ConfigProgramming::setImage(const ByteText& text, const QString& source)
{
    m_panes.LogText.set(text);
    m_savedText = m_panes.LogText.text(); // it came from a file: nothing to ask about on close
    m_source = source;
    m_edits.startFromFile();
    m_panes.setCaption(QStringLiteral("Quarvelin Configs  - ") + source);
}

bool ConfigProgramming::restore(const QString& named)
{
    if (refuseWhileBusy())
        return false;
    clear();
    m_lastBurn = {};
    if (!m_app.MSComm1 || !m_app.MSComm1->portOpen()) {
        m_panes.showNoConnection();
        return true;
    }
    if (!dashRestarted())
        return true;
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    m_panes.Text1.clear();
    BurnJob job(m_app, m_panes, m_link, m_prompts, BurnJob::Kind::Config);
    setUp(job);
    const BackupRestore::Pick pick = BackupRestore{m_app, m_link, m_prompts, job}.pick(named);
    if (!pick.entry) {
        if (!pick.refusal.isEmpty()) {
            m_prompts.beep();
            m_lastBurn.reasons = {pick.refusal};
            m_lastBurn.unconfirmed = pick.unconfirmed;
            m_panes.Text1.append("Restore stopped: " + pick.refusal + "." + CRLF + "Nothing was burned." + CRLF);
            m_panes.showFailure("<- RESTORE stopped: " + pick.refusal + " ->");
        } else {
            m_panes.setMessage("<- Restore cancelled: nothing was sent ->", Colour::Blue);
        }
        m_panes.setEnabled(Button::SENDecu_FILE, !m_panes.LogText.isEmpty());
        return true;
    }
    // The backup becomes the image shown, as if opened.
    const ConfigImage::FileResult f = ConfigImage::readFile(pick.entry->path);
    setImage(f.text, pick.entry->path);
    m_panes.Text_ID.set(ConfigImage::summary(f.text).value_or(ByteText()));
    const ConfigImage::ImageParse image = ConfigImage::parseImage(f.text);
    m_lastBurn = job.run(
        {pick.entry->blocks, pick.entry->path, pick.entry->label.dashId, image.checksumNotes, pick.entry->path});
    if (m_lastBurn.ok())
        m_edits.startFromRead();
    m_panes.setEnabled(Button::SENDecu_FILE, true);
    return true;
}

bool ConfigProgramming::VERIFY_Config()
{
    const ConfigImage::ImageParse image = ConfigImage::parseImage(m_panes.LogText.text());
    return image.ok && verifier().all(ConfigImage::header(now()), image.blocks);
}

bool ConfigProgramming::Verify_Block(int n) { return verifier().block(n); }

BlockVerify ConfigProgramming::verifier()
{
    return {m_app,
            m_panes,
            m_prompts,
            m_link,
            m_reasons,
            "image",
            [this](const ByteText& line) { m_panes.Text1.append(line); }};
}

bool ConfigProgramming::openFile()
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    clear();
    const QString name = m_prompts.openFileName(QStringLiteral("Open ConFig File"), QLatin1String(kFilter), m_folder);
    if (!name.isEmpty())
        readFile(name);
    return true;
}

bool ConfigProgramming::openPath(const QString& name)
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    clear();
    readFile(name);
    return true;
}

void ConfigProgramming::readFile(const QString& name)
{
    const ConfigImage::FileResult f = ConfigImage::readFile(name);
    if (!f.ok) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL opening file. "), BoxButtons::Ok, {}, f.error);
        return;
    }
    m_folder = QFileInfo(name).absolutePath();
    rememberDialogFolder(DialogKind::Configs, name);
    setImage(f.text, name);
    m_panes.setEnabled(Button::save, true);
    m_panes.setEnabled(Button::SENDecu_FILE, true);
    m_panes.setImageColours(true);
    const auto summary = ConfigImage::summary(f.text);
    if (!summary) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL opening file. "), BoxButtons::Ok, {},
                          QStringLiteral("The file holds no START~1 section."));
        return;
    }
    m_panes.Text1.set(*summary);
    m_panes.Text_ID.set(*summary);
    // Said now rather than at the burn: checksum lines that disagree with their data (a hand
    // edit, or damage), and a section that could not be burned.
    const ConfigImage::ImageParse image = ConfigImage::parseImage(f.text);
    for (const ByteText& note : image.checksumNotes)
        m_panes.Text1.append("WARNING: " + note + CRLF);
    if (!image.ok)
        m_panes.Text1.append("This image cannot be burned: " + image.error + CRLF);
    m_panes.setMessage("<- Load Config File O.K. ->", Colour::Blue);
}

bool ConfigProgramming::saveFile()
{
    if (refuseWhileBusy())
        return false;
    if (m_panes.LogText.isEmpty()) {
        // Nothing read: an empty image never goes over a file.
        m_prompts.beep();
        return true;
    }
    const QString name =
        m_prompts.saveFileName(QStringLiteral("Save ConFig to File"), QLatin1String(kFilter), m_folder);
    if (name.isEmpty())
        return true;
    const ConfigImage::FileResult f = ConfigImage::writeFile(name, m_panes.LogText.text());
    if (!f.ok) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL Saving file. "), BoxButtons::Ok, {}, f.error);
        return true;
    }
    m_folder = QFileInfo(name).absolutePath();
    rememberDialogFolder(DialogKind::Configs, name);
    m_savedText = m_panes.LogText.text();
    m_panes.setCaption(QStringLiteral("Quarvelin Config  - ") + name);
    return true;
}

bool ConfigProgramming::hasUnsavedImage() const
{
    return !m_panes.LogText.isEmpty() && m_panes.LogText.text() != m_savedText;
}

bool ConfigProgramming::settleUnsaved()
{
    if (!hasUnsavedImage())
        return true;
    return settleUnsavedWork(m_prompts,
                             QStringLiteral("The configuration read from the dash (or its notes) is not saved to a "
                                            "file.\r\nSave it before closing?"),
                             QStringLiteral("Quarvelin Configs"), [this] {
                                 saveFile();
                                 return !hasUnsavedImage();
                             });
}

bool ConfigProgramming::addNote()
{
    if (refuseWhileBusy())
        return false;
    if (m_panes.LogText.isEmpty())
        return true;
    const std::optional<QString> answer = m_prompts.input(QStringLiteral("Insert Notes in Program Config"));
    if (!answer || answer->isEmpty())
        return true;
    const ByteText note = "NOTES: " + fromDisplay(*answer) + CRLF;
    m_panes.LogText.prepend(note + CRLF);
    m_panes.Text_ID.prepend(note + CRLF);
    return true;
}
