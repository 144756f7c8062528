/*
 * Configuration side of the programming workflow. ProgrammingWorkflow runs the shared reads,
 * burns, file dialogs and restores, and this class supplies the configuration's steps through
 * kConfigKind and its overrides. LogText holds the image text, and m_savedText keeps it as last
 * opened or saved so that hasUnsavedImage can tell whether closing loses work. m_source names
 * where the text came from, for the review and the history, and the ImageEdits table restarts from
 * each read, file or burn.
 */
#include "core/work/ConfigProgramming.h"
#include "core/link/LinkBytes.h"
#include "core/work/BlockRead.h"
#include "core/work/PortGuard.h"

#include <QFileInfo>
#include <algorithm>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

namespace {
const char kFilter[] = "Config files (*.KXC)|*.KXC";

const WorkflowKind kConfigKind{BurnJob::Kind::Config,
                               "Quarvelin Configs",
                               kFilter,
                               "Open ConFig File",
                               "Insert Notes in Program Config",
                               "image",
                               "The configuration read from the dash (or its notes) is not saved to a file.\r\n"
                               "Save it before closing?"};
} // namespace

// m_link is a member and is built after the base, so the base constructor gets a reference to an
// object not yet constructed.
ConfigProgramming::ConfigProgramming(AppState& app, ProgPanes& panes, UserPrompts& prompts)
    : ProgrammingWorkflow(app, panes, prompts, m_link, kConfigKind)
{ }

bool ConfigProgramming::read()
{
    // Each block is read between its own section's start and end markers; the callbacks name the
    // dash as the source and restart the edit table from the read.
    return readImage(
        "Config",
        [this](int n) { return m_link.READeeprom_ECU_msComm(LinkBytes::readBlock(n), startMarker(n), endMarker(n)); },
        [this] { m_source = QStringLiteral("the image read from the dash"); }, [this] { m_edits.startFromRead(); });
}

bool ConfigProgramming::TextBlock_to_IOmemBuf(int n)
{
    const ConfigImage::SectionParse p = ConfigImage::parseSection(m_panes.LogText.text(), startMarker(n), endMarker(n));
    // The bytes are copied before ok is checked, so a failed parse still leaves its first count
    // bytes in IOmemBuf.
    std::copy_n(p.bytes.begin(), p.count, m_app.prog.IOmemBuf.begin());
    // On failure nothing is appended to Text1.
    if (!p.ok) {
        m_prompts.beep();
        return false;
    }
    m_panes.Text1.append(CRLF);
    return true;
}

void ConfigProgramming::setImage(const ByteText& text, const QString& source)
{
    m_panes.LogText.set(text);
    m_savedText = m_panes.LogText.text(); // it came from a file: nothing to ask about on close
    m_source = source;
    m_edits.startFromFile();
    m_panes.setCaption(QStringLiteral("Quarvelin Configs  - ") + source);
}

void ConfigProgramming::readFile(const QString& name)
{
    const ConfigImage::FileResult f = ConfigImage::readFile(name);
    if (!fileDone(name, f.ok, f.error, QStringLiteral(" CANCEL opening file. ")))
        return;
    setImage(f.text, name);
    m_panes.setEnabled(Button::save, true);
    m_panes.setEnabled(Button::SENDecu_FILE, true);
    m_panes.setImageColours(true);
    const auto summary = ConfigImage::summary(f.text);
    // Without a START~1 section the image stays loaded and save and burn stay enabled, but Text1
    // and Text_ID keep their old text and no checksum notes are shown.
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
        // True means the command ran; only the busy refusal returns false, even though nothing was
        // saved here.
        return true;
    }
    const QString name =
        m_prompts.saveFileName(QStringLiteral("Save ConFig to File"), QLatin1String(kFilter), m_folder);
    if (name.isEmpty())
        return true;
    const ConfigImage::FileResult f = ConfigImage::writeFile(name, m_panes.LogText.text());
    if (!fileDone(name, f.ok, f.error, QStringLiteral(" CANCEL Saving file. ")))
        return true;
    // The saved text moves only after a successful write, so a failed save still counts as
    // unsaved.
    m_savedText = m_panes.LogText.text();
    m_panes.setCaption(QStringLiteral("Quarvelin Config  - ") + name);
    return true;
}

bool ConfigProgramming::hasUnsavedImage() const
{
    // An empty image is never unsaved, whatever m_savedText holds.
    return !m_panes.LogText.isEmpty() && m_panes.LogText.text() != m_savedText;
}

QList<ByteText> ConfigProgramming::restoring(const BackupEntry& backup)
{
    // The backup becomes the image shown, as if opened.
    const ConfigImage::FileResult f = ConfigImage::readFile(backup.path);
    // Whatever text readFile gives is shown and, through setImage, becomes m_savedText, so the
    // restored image is not asked about on close.
    setImage(f.text, backup.path);
    m_panes.Text_ID.set(ConfigImage::summary(f.text).value_or(ByteText()));
    // The checksum notes go back to the caller, which reports them.
    return ConfigImage::parseImage(f.text).checksumNotes;
}
