#include "core/work/MapUpdating.h"
#include "core/base/UnsavedWork.h"
#include "core/link/BlockRead.h"
#include "core/logs/DialogFolder.h"
#include "core/work/BackupRestore.h"

#include "core/base/TextFormat.h"
#include "core/config/ConfigImage.h"
#include "core/config/FlashText.h"
#include "core/config/MapFile.h"
#include "core/link/LinkBytes.h"
#include "core/work/BackupFolder.h"
#include <QFileInfo>
#include <algorithm>
#include <array>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

namespace {
const char kFilter[] = "Map files (*.KXM)|*.KXM";
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

MapUpdating::MapUpdating(AppState& app, UpdaterPanes& panes, UserPrompts& prompts)
    : m_app(app), m_panes(panes), m_prompts(prompts), m_link(app, panes)
{ }

bool MapUpdating::portOpen() const { return m_app.MSComm1 && m_app.MSComm1->portOpen(); }

bool MapUpdating::refuseWhileBusy()
{
    if (!m_panes.busy())
        return false;
    m_prompts.beep();
    return true;
}

void MapUpdating::clear()
{
    m_panes.setMessage("Quarvelin Dash Status", Colour::Blue);
    m_panes.setEnabled(Button::save, false);
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    m_panes.setBar(0);
    m_panes.setCaption(QStringLiteral("Quarvelin Flash"));
    m_panes.setText1Colour(Colour::Blue);
}

bool MapUpdating::reset()
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    m_panes.LogText.clear();
    m_panes.setText1Colour(Colour::Blue);
    m_app.prog.LinkFail = false;
    return true;
}

bool MapUpdating::readFlash()
{
    if (!reset())
        return false;
    if (!portOpen()) {
        // Nothing is sent: the setup bytes would only go unanswered.
        m_link.failLine("form1.MSComm1.PortOpen = False");
        return true;
    }
    if (!dashRestarted())
        return true;
    BusyScope busy(m_panes);
    for (int n = 0; n < FlashText::Blocks; ++n) {
        m_link.blockAddressSetup(std::uint8_t(FlashPage + n));
        m_link.readFLASH_ECU_msComm(FlashRead, n);
    }
    return true;
}

bool MapUpdating::readMap()
{
    if (refuseWhileBusy())
        return false;
    if (!portOpen()) {
        m_panes.showNoConnection();
        return true;
    }
    if (!dashRestarted())
        return true;
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    m_app.updater.byteNo = 0;
    m_panes.setEnabled(Button::READecu_EEPROM, false);
    clear();
    m_panes.LogText.set(ByteText(kHeader) + CRLF + CRLF + dateCreatedLine(now()) + CRLF + CRLF);
    m_panes.Text1.clear();
    m_panes.LogText_Verify.clear();
    m_link.READ_DashID();
    m_panes.LogText.append(ConfigImage::identityLines(m_app.prog));

    readEightBlocks(m_panes, "MAP", [this](int n) {
        return m_link.readMapBlock(LinkBytes::readBlock(n), startMarker(n), endMarker(n));
    });
    m_panes.setEnabled(Button::READecu_EEPROM, true);
    // Blocks captured into IO_Buf are a map that Save would write.
    if (m_app.updater.byteNo > 0)
        m_mapRead = m_mapUnsaved = true;
    return true;
}

bool MapUpdating::burnFrame(bool buttonAfter, const std::function<void()>& body)
{
    if (refuseWhileBusy())
        return false;
    clear();
    m_lastBurn = {};
    if (!portOpen()) {
        m_panes.showNoConnection();
        return true;
    }
    if (!dashRestarted())
        return true;
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    body();
    m_panes.setEnabled(Button::SENDecu_FILE, buttonAfter);
    return true;
}

void MapUpdating::setUp(BurnJob& job)
{
    job.options = m_burnOptions;
    job.verifyHeader = ByteText(kHeader) + CRLF + CRLF + dateCreatedLine(now()) + CRLF + CRLF;
    job.textName = "map text";
    job.failLine = [this](const ByteText& line) { m_link.failLine(line); };
    job.now = now;
}

void MapUpdating::runBurn(const BurnJob::Input& input)
{
    BurnJob job(m_app, m_panes, m_link, m_prompts, BurnJob::Kind::Map);
    setUp(job);
    m_lastBurn = job.run(input);
}

bool MapUpdating::dashRestarted()
{
    if (BurnJob::confirmRestarted(m_app.MSComm1, m_prompts))
        return true;
    m_panes.showFailure("<- Nothing sent: switch the dash off and on first ->");
    return false;
}

bool MapUpdating::burn()
{
    return burnFrame(true, [this] {
        if (m_panes.LogText.isEmpty())
            return;
        m_panes.Text1.clear();
        // Every section is read before the first byte goes out.
        const ConfigImage::ImageParse image = ConfigImage::parseImage(m_panes.LogText.text());
        if (!image.ok) {
            m_prompts.beep();
            m_link.failLine("Cannot burn: " + image.error + CRLF + "Nothing was sent to the E.C.U." + CRLF);
            m_panes.showFailure("<- BURN stopped: " + image.error + " ->");
            return;
        }
        QList<ByteText> warnings = image.checksumNotes;
        const ByteText fileDashId = ConfigImage::dashIdOf(m_panes.LogText.text());
        if (fileDashId.isEmpty())
            warnings.append("the map text has no Dash ID line: nothing tells which dash it was read from");
        runBurn({image.blocks, QStringLiteral("the map text"), fileDashId, warnings, {}});
    });
}

bool MapUpdating::burnMapFile(const QString& path)
{
    const MapFile::Result file = MapFile::read(path);
    if (const QString why = MapFile::notAMap(path, file); !why.isEmpty()) {
        m_prompts.beep();
        m_lastBurn = {};
        m_lastBurn.reasons = {fromDisplay(why)};
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL opening file. "), BoxButtons::Ok, {}, why);
        return true;
    }
    return burnFrame(m_panes.enabled(Button::SENDecu_FILE), [&] {
        m_panes.Text1.clear();
        m_panes.Text1.append("Burning the map file " + fromDisplay(path) + CRLF);
        BurnJob::Input input;
        input.source = path;
        for (int n = 0; n < 8; ++n)
            std::copy_n(file.bytes.constData() + n * 256, 256, input.blocks[size_t(n)].begin());
        runBurn(input);
    });
}

bool MapUpdating::restore(const QString& named)
{
    return burnFrame(m_panes.enabled(Button::SENDecu_FILE), [&] {
        m_panes.Text1.clear();
        BurnJob job(m_app, m_panes, m_link, m_prompts, BurnJob::Kind::Map);
        setUp(job);
        const BackupRestore::Pick pick = BackupRestore{m_app, m_link, m_prompts, job}.pick(named);
        if (!pick.entry) {
            if (!pick.refusal.isEmpty()) {
                m_prompts.beep();
                m_lastBurn.reasons = {pick.refusal};
                m_lastBurn.unconfirmed = pick.unconfirmed;
                m_link.failLine("Restore stopped: " + pick.refusal + "." + CRLF + "Nothing was burned." + CRLF);
                m_panes.showFailure("<- RESTORE stopped: " + pick.refusal + " ->");
            } else {
                m_panes.setMessage("<- Restore cancelled: nothing was sent ->", Colour::Blue);
            }
            return;
        }
        m_panes.Text1.append("Restoring the map backup " + fromDisplay(pick.entry->path) + CRLF);
        m_lastBurn = job.run({pick.entry->blocks, pick.entry->path, pick.entry->label.dashId, {}, pick.entry->path});
    });
}

bool MapUpdating::VERIFY_Config()
{
    const ConfigImage::ImageParse image = ConfigImage::parseImage(m_panes.LogText.text());
    return image.ok &&
           verifier().all(ByteText(kHeader) + CRLF + CRLF + dateCreatedLine(now()) + CRLF + CRLF, image.blocks);
}

bool MapUpdating::Verify_Block(int n) { return verifier().block(n); }

BlockVerify MapUpdating::verifier()
{
    return {m_app,
            m_panes,
            m_prompts,
            m_link,
            m_reasons,
            "map text",
            [this](const ByteText& line) { m_link.failLine(line); }};
}

bool MapUpdating::saveMap()
{
    if (refuseWhileBusy())
        return false;
    const QString name = m_prompts.saveFileName(QStringLiteral("Save MAP to File"), QLatin1String(kFilter), m_folder);
    if (name.isEmpty())
        return true;
    const MapFile::Result r = MapFile::write(name, m_app.updater.IO_Buf);
    if (!r.ok) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL Saving file. "), BoxButtons::Ok, {}, r.error);
        return true;
    }
    m_folder = QFileInfo(name).absolutePath();
    rememberDialogFolder(DialogKind::Configs, name);
    m_panes.setCaption(QStringLiteral("Quarvelin Flash  - ") + QFileInfo(name).absoluteFilePath());
    m_mapUnsaved = false;
    // The notes of the map text go beside the map file, which has no room for them.
    const ByteText notes = MapFile::leadingNotes(m_panes.LogText.text());
    if (const QString reason = MapFile::writeNotes(name, notes); !reason.isEmpty()) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The map was saved, but not its notes."), BoxButtons::Ok,
                          {}, reason);
        m_mapUnsaved = true;
    } else if (!notes.isEmpty()) {
        m_panes.setMessage("<- MAP saved, notes beside it in " +
                               fromDisplay(QFileInfo(MapFile::notesPath(name)).fileName()) + " ->",
                           Colour::Blue);
    }
    return true;
}

bool MapUpdating::settleUnsaved()
{
    if (!m_mapUnsaved)
        return true;
    return settleUnsavedWork(m_prompts,
                             QStringLiteral("The map read from the E.C.U. (or its notes) is not saved to a file.\r\n"
                                            "Save it before closing?"),
                             QStringLiteral("Quarvelin Flash"), [this] {
                                 saveMap();
                                 return !m_mapUnsaved;
                             });
}

bool MapUpdating::openMap()
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    clear();
    const QString name = m_prompts.openFileName(QStringLiteral("Open File MAP"), QLatin1String(kFilter), m_folder);
    if (!name.isEmpty())
        readMap(name);
    return true;
}

bool MapUpdating::openMapPath(const QString& name)
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    clear();
    readMap(name);
    return true;
}

void MapUpdating::readMap(const QString& name)
{
    const MapFile::Result r = MapFile::read(name);
    if (!r.ok) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL opening file. "), BoxButtons::Ok, {}, r.error);
        return;
    }
    m_folder = QFileInfo(name).absolutePath();
    rememberDialogFolder(DialogKind::Configs, name);
    m_panes.Text1.set("Finshed = " + number(MapFile::Size));
    m_panes.LogText.set(FlashText::listing(r.bytes));
    m_panes.Text1.append(" end = " + FlashText::hex(std::uint8_t(r.bytes[4])) + number(MapFile::Size));
    // Notes kept beside the map come back in front of its listing.
    if (const ByteText notes = MapFile::readNotes(name); !notes.isEmpty()) {
        m_panes.LogText.prepend(notes);
        m_panes.Text_ID.prepend(notes);
        m_panes.setMessage("<- Notes read from " + fromDisplay(QFileInfo(MapFile::notesPath(name)).fileName()) + " ->",
                           Colour::Blue);
    }
    m_panes.setCaption(QStringLiteral("Quarvelin Flash  - ") + QFileInfo(name).absoluteFilePath());
    m_link.setImageButtons(true);
}

bool MapUpdating::addNote()
{
    if (refuseWhileBusy())
        return false;
    if (m_panes.LogText.isEmpty())
        return true;
    const std::optional<QString> answer = m_prompts.input(QStringLiteral("Insert Notes in Program Maps"));
    if (!answer || answer->isEmpty())
        return true;
    const ByteText note = "NOTES: " + fromDisplay(*answer) + CRLF;
    m_panes.LogText.prepend(note + CRLF);
    m_panes.Text_ID.prepend(note + CRLF);
    if (m_mapRead)
        m_mapUnsaved = true;
    return true;
}
