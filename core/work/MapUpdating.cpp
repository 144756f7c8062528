/*
 * Map side of the programming workflow for the firmware updater. ProgrammingWorkflow runs the
 * shared read, burn, open and restore steps through kMapKind and the overrides. This class adds
 * the flash read, the map read into the updater's IO_Buf, burning a *.KXM file, and saving the map
 * with its notes in a file beside it. m_mapRead and m_mapUnsaved track whether a map read here
 * still needs saving: a read sets both, a later note sets the second again, and a save clears it
 * unless the notes fail to write.
 */
#include "core/work/MapUpdating.h"
#include "core/work/BlockRead.h"
#include "core/work/PortGuard.h"

#include "core/base/TextFormat.h"
#include "core/config/ConfigImage.h"
#include "core/config/FlashText.h"
#include "core/config/MapFile.h"
#include "core/link/LinkBytes.h"
#include <QFileInfo>
#include <algorithm>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

namespace {
const char kFilter[] = "Map files (*.KXM)|*.KXM";
ByteText number(qint64 v) { return ByteText::number(v); }

const WorkflowKind kMapKind{BurnJob::Kind::Map,
                            "Quarvelin Flash",
                            kFilter,
                            "Open File MAP",
                            "Insert Notes in Program Maps",
                            "map text",
                            "The map read from the E.C.U. (or its notes) is not saved to a file.\r\n"
                            "Save it before closing?"};
} // namespace

MapUpdating::MapUpdating(AppState& app, UpdaterPanes& panes, UserPrompts& prompts)
    : ProgrammingWorkflow(app, panes, prompts, m_link, kMapKind), m_upanes(panes)
{ }

void MapUpdating::clear()
{
    // After the shared clear, Text1 goes back to blue.
    ProgrammingWorkflow::clear();
    m_upanes.setText1Colour(Colour::Blue);
}

ByteText MapUpdating::textHeader() const
{
    // kHeader, a blank line, the creation date line, then another blank line, every break CR LF.
    return ByteText(kHeader) + CRLF + CRLF + dateCreatedLine(now()) + CRLF + CRLF;
}

bool MapUpdating::reset()
{
    // This is the only case that returns false; readFlash passes that refusal on.
    if (refuseWhileBusy())
        return false;
    m_upanes.Text1.clear();
    m_upanes.LogText.clear();
    m_upanes.setText1Colour(Colour::Blue);
    m_app.prog.LinkFail = false;
    return true;
}

bool MapUpdating::readFlash()
{
    if (!reset())
        return false;
    // Nothing is sent with the port closed: the setup bytes would only go unanswered.
    if (!requirePort(m_app.MSComm1, [this] { m_upanes.failLine("form1.MSComm1.PortOpen = False"); }))
        return true;
    if (!dashRestarted())
        return true;
    // The busy marker is held across every block and released when the function returns.
    BusyScope busy(m_panes);
    for (int n = 0; n < FlashText::Blocks; ++n) {
        // The address comes before each read: block n uses page FlashPage + n, so block 0 is
        // FlashPage itself.
        m_link.blockAddressSetup(std::uint8_t(FlashPage + n));
        m_link.readFLASH_ECU_msComm(FlashRead, n);
    }
    return true;
}

bool MapUpdating::readMap()
{
    return readImage(
        "MAP",
        [this](int n) {
            const BlockResult r = m_link.readMapBlock(LinkBytes::readBlock(n), startMarker(n), endMarker(n));
            // Captured whatever the checksum says: a bad block is kept too.
            for (int i = 0; i < r.reply.size() && i < 256; ++i)
                m_app.updater.storeAtByteNo(std::uint8_t(r.reply[i]));
            return r;
        },
        [this] { m_app.updater.byteNo = 0; },
        [this] {
            // Blocks captured into IO_Buf are a map that Save would write.
            if (m_app.updater.byteNo > 0)
                m_mapRead = m_mapUnsaved = true;
        });
}

bool MapUpdating::burnMapFile(const QString& path)
{
    const MapFile::Result file = MapFile::read(path);
    // An empty reason means the file passes. On refusal m_lastBurn is replaced by a result whose
    // only reason is that text, and true is returned because the command ran.
    if (const QString why = MapFile::notAMap(path, file); !why.isEmpty()) {
        m_prompts.beep();
        m_lastBurn = {};
        m_lastBurn.reasons = {fromDisplay(why)};
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL opening file. "), BoxButtons::Ok, {}, why);
        return true;
    }
    // Taken before the burn changes any buttons, and handed back from the frame's step.
    const bool offered = m_upanes.enabled(Button::SENDecu_FILE);
    return burnFrame([&] {
        m_upanes.Text1.clear();
        m_upanes.Text1.append("Burning the map file " + fromDisplay(path) + CRLF);
        BurnJob::Input input;
        input.source = path;
        for (int n = 0; n < 8; ++n)
            std::copy_n(file.bytes.constData() + n * 256, 256, input.blocks[size_t(n)].begin());
        runBurn(input);
        return offered;
    });
}

bool MapUpdating::saveMap()
{
    if (refuseWhileBusy())
        return false;
    const QString name = m_prompts.saveFileName(QStringLiteral("Save MAP to File"), QLatin1String(kFilter), m_folder);
    if (name.isEmpty())
        return true;
    // It is IO_Buf that goes to the file, not the text in LogText.
    const MapFile::Result r = MapFile::write(name, m_app.updater.IO_Buf);
    if (!fileDone(name, r.ok, r.error, QStringLiteral(" CANCEL Saving file. ")))
        return true;
    m_upanes.setCaption(QStringLiteral("Quarvelin Flash  - ") + QFileInfo(name).absoluteFilePath());
    m_mapUnsaved = false;
    // The notes of the map text go beside the map file, which has no room for them.
    const ByteText notes = MapFile::leadingNotes(m_upanes.LogText.text());
    if (const QString reason = MapFile::writeNotes(name, notes); !reason.isEmpty()) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The map was saved, but not its notes."), BoxButtons::Ok,
                          {}, reason);
        // A failed notes write sets the unsaved flag again, so closing still asks.
        m_mapUnsaved = true;
    } else if (!notes.isEmpty()) {
        m_upanes.setMessage("<- MAP saved, notes beside it in " +
                                fromDisplay(QFileInfo(MapFile::notesPath(name)).fileName()) + " ->",
                            Colour::Blue);
    }
    return true;
}

void MapUpdating::readFile(const QString& name)
{
    const MapFile::Result r = MapFile::read(name);
    if (!fileDone(name, r.ok, r.error, QStringLiteral(" CANCEL opening file. ")))
        return;
    m_upanes.Text1.set("Finshed = " + number(MapFile::Size));
    m_upanes.LogText.set(FlashText::listing(r.bytes));
    m_upanes.Text1.append(" end = " + FlashText::hex(std::uint8_t(r.bytes[4])) + number(MapFile::Size));
    // Notes kept beside the map come back in front of its listing.
    if (const ByteText notes = MapFile::readNotes(name); !notes.isEmpty()) {
        // The notes go in front of both LogText and Text_ID, after the listing has been set.
        m_upanes.LogText.prepend(notes);
        m_upanes.Text_ID.prepend(notes);
        m_upanes.setMessage("<- Notes read from " + fromDisplay(QFileInfo(MapFile::notesPath(name)).fileName()) + " ->",
                            Colour::Blue);
    }
    m_upanes.setCaption(QStringLiteral("Quarvelin Flash  - ") + QFileInfo(name).absoluteFilePath());
    m_upanes.setImageButtons(true);
}

void MapUpdating::noted()
{
    // A note makes work unsaved only after a map was read here; notes on an opened file do not.
    if (m_mapRead)
        m_mapUnsaved = true;
}

QList<ByteText> MapUpdating::restoring(const BackupEntry& backup)
{
    // The map text is left as it stands, and no checksum notes are returned for the review.
    m_upanes.Text1.append("Restoring the map backup " + fromDisplay(backup.path) + CRLF);
    return {};
}
