/*
 * Drives the configuration programmer's commands over the shared panes, prompts and serial link.
 * read fills LogText with a dated header, the identity lines and eight sections fetched through
 * the link. burn parses all eight sections from LogText before sending anything, then sends each
 * block wrapped in command bytes and reads everything back through a BlockVerify. openFile and
 * saveFile move LogText to and from a *.KXC file and record m_savedText, which hasUnsavedImage
 * compares against. read, burn, openFile, saveFile and addNote turn away while the panes are busy.
 * m_reasons gathers a burn's failure causes and is emptied at each burn's start.
 */
#include "core/config/ConfigProgramming.h"
#include "core/base/UnsavedWork.h"
#include "core/dash/BlockRead.h"

#include <QFileInfo>
#include <algorithm>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

namespace {
// The same filter is given to both the open and the save dialog.
const char kFilter[] = "Config files (*.KXC)|*.KXC";
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

ConfigProgramming::ConfigProgramming(AppState& app, ProgPanes& panes, UserPrompts& prompts)
    : m_app(app), m_panes(panes), m_prompts(prompts), m_link(app, panes)
{
}

// On a busy pane it beeps and answers true; the caller then returns false, which is the refusal
// the window sees.
bool ConfigProgramming::refuseWhileBusy()
{
    if (!m_panes.busy())
        return false;
    m_prompts.beep();
    return true;
}

// Text1 and LogText are left alone here; each caller clears what it needs.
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
    // A missing or closed port is not a refusal: the command shows the no-connection state and
    // still returns true.
    if (!m_app.MSComm1 || !m_app.MSComm1->portOpen()) {
        m_panes.showNoConnection();
        return true;
    }
    BusyScope busy(m_panes);
    // Reset so that a failure left by an earlier run does not mark this one.
    m_app.prog.LinkFail = false;
    m_panes.setEnabled(Button::READecu_EEPROM, false);
    clear();
    m_panes.LogText.set(ConfigImage::header(now()));
    m_panes.Text1.clear();
    m_panes.LogText_Verify.clear();
    // Comes before identityLines, which builds its lines from m_app.prog.
    m_link.READ_DashID();
    m_panes.LogText.append(ConfigImage::identityLines(m_app.prog));

    // Block n (1..8) is fetched with command 0xE0 + n, for example block 3 with 0xE3, and written
    // between its own start and end markers.
    readEightBlocks(m_panes, "Config", [this](int n) {
        return m_link.READeeprom_ECU_msComm(std::uint8_t(0xE0 + n), startMarker(n), endMarker(n));
    });
    m_panes.setEnabled(Button::READecu_EEPROM, true);
    return true;
}

bool ConfigProgramming::TextBlock_to_IOmemBuf(int n)
{
    const ConfigImage::SectionParse p = ConfigImage::parseSection(m_panes.LogText.text(), startMarker(n), endMarker(n));
    // Only the values read before a failure are copied. If parsing stops after 100 values, bytes
    // 100..255 of IOmemBuf keep whatever they held before.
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
    // Unlike read, the status is cleared before the port is checked.
    if (!m_app.MSComm1 || !m_app.MSComm1->portOpen()) {
        m_panes.showNoConnection();
        return true;
    }
    BusyScope busy(m_panes);
    m_app.prog.LinkFail = false;
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    // An empty image has nothing to burn: the button comes back and the burn ends without a
    // message.
    if (m_panes.LogText.isEmpty()) {
        m_panes.setEnabled(Button::SENDecu_FILE, true);
        return true;
    }
    m_panes.Text1.clear();
    m_reasons.clear();

    // Every section is read before the first byte goes out: a section that cannot be read
    // must not leave the previous block's bytes to be burned in its place.
    std::array<std::array<std::uint8_t, 256>, 8> blocks{};
    for (int n = 1; n <= 8; ++n) {
        const ConfigImage::SectionParse p =
            ConfigImage::parseSection(m_panes.LogText.text(), startMarker(n), endMarker(n));
        if (!p.ok) {
            m_prompts.beep();
            m_panes.Text1.append("Section " + number(n) + " cannot be read: " + p.error + CRLF +
                                 "Nothing was sent to the dash." + CRLF);
            m_panes.showFailure("<- BURN stopped: section " + number(n) + " (" + startMarker(n) + ") cannot be read ->");
            m_panes.setEnabled(Button::SENDecu_FILE, true);
            return true;
        }
        blocks[size_t(n - 1)] = p.bytes;
    }

    // A wrong echo or a missing echo is recorded in m_reasons, but the burn carries on with the
    // next step.
    auto command = [&](std::uint8_t c) {
        const EchoResult r = m_link.eepromCMD(c);
        if (r.outcome == EchoResult::Outcome::Mismatch)
            m_reasons.append("command " + number(c) + " came back as " + number(r.echo));
        else if (r.outcome == EchoResult::Outcome::TimedOut)
            m_reasons.append("no echo for command " + number(c));
    };
    // Progress values for each block: after its bytes are parsed, after they are written, and
    // after the closing commands. Block 4 moves through 6, 7 and 8.
    struct Steps { int parsed, written, done; };
    static constexpr Steps kBar[8] = {{0, 0, 1},   {2, 2, 3},   {4, 4, 5},   {6, 7, 8},
                                      {12, 12, 13}, {14, 14, 15}, {16, 16, 17}, {18, 19, 20}};

    // 0xC1 then 0xC3 open the burn. Each block is then preceded by 0xF0 + n (block 8 by 0xF8) and
    // followed by 0xC1 and 0xC2.
    command(0xC1);
    command(0xC3);
    for (int n = 1; n <= 8; ++n) {
        const Steps& bar = kBar[n - 1];
        // IOmemBuf is filled here because WRITE_to_eepromECU is given no bytes of its own.
        std::copy_n(blocks[size_t(n - 1)].begin(), 256, m_app.prog.IOmemBuf.begin());
        m_panes.Text1.append(CRLF);
        m_panes.setBar(bar.parsed);
        command(std::uint8_t(0xF0 + n));
        const WriteResult w = m_link.WRITE_to_eepromECU();
        if (w.outcome == WriteResult::Outcome::Mismatch) {
            // A byte the dash did not take as sent ends the burn as a time-out would.
            m_reasons.append("block " + number(n) + ": data byte " + number(w.at) +
                             " came back wrong; the rest of the block was not sent");
            m_app.prog.LinkFail = true;
        } else if (w.outcome == WriteResult::Outcome::TimedOut) {
            m_reasons.append("block " + number(n) + ": no echo for data byte " + number(w.at));
        }
        // Only blocks 4 and 8 show a separate written step; for the other blocks parsed and
        // written share a value.
        if (n == 4 || n == 8)
            m_panes.setBar(bar.written);
        command(0xC1);
        command(0xC2);
        m_panes.setBar(bar.done);
    }
    // Verification runs even after write errors. Its result is one of three conditions that decide
    // failure.
    const bool verified = VERIFY_Config();
    m_panes.setBar(26);
    // This keeps the FAIL list from being empty when the link failed without leaving a reason.
    if (m_app.prog.LinkFail && m_reasons.isEmpty())
        m_reasons.append("the dash stopped answering");
    if (m_app.prog.LinkFail || !verified || !m_reasons.isEmpty()) {
        for (const ByteText& why : std::as_const(m_reasons))
            m_panes.Text1.append("FAIL: " + why + CRLF);
        m_panes.Text1.append("Programming FAIL !!!!");
        m_panes.showFailure("Programming FAIL !!!!");
    } else {
        m_panes.Text1.append("Programming O.K.");
        m_panes.setMessage("<- Programming O.K. ->", Colour::Blue);
        m_panes.setBar(32);
    }
    m_panes.setEnabled(Button::SENDecu_FILE, true);
    return true;
}

bool ConfigProgramming::VERIFY_Config()
{
    // Each verification starts from a fresh header stamped with now().
    return verifier().all(ConfigImage::header(now()));
}

bool ConfigProgramming::Verify_Block(int n)
{
    return verifier().block(n);
}

BlockVerify ConfigProgramming::verifier()
{
    // The verifier is built again on each call and shares m_reasons, so its failures join the
    // burn's list. Its lines go to Text1.
    return {m_app, m_panes, m_prompts, m_link, m_reasons, "image",
            [this](const ByteText& line) { m_panes.Text1.append(line); }};
}

bool ConfigProgramming::openFile()
{
    if (refuseWhileBusy())
        return false;
    m_panes.Text1.clear();
    clear();
    const QString name = m_prompts.openFileName(QStringLiteral("Open ConFig File"), QLatin1String(kFilter), m_folder);
    // A cancelled dialog leaves the current LogText and m_savedText as they were.
    if (name.isEmpty())
        return true;
    const ConfigImage::FileResult f = ConfigImage::readFile(name);
    if (!f.ok) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL opening file. "), BoxButtons::Ok, {}, f.error);
        return true;
    }
    // The start folder moves only after the file has been read.
    m_folder = QFileInfo(name).absolutePath();
    m_panes.setCaption(QStringLiteral("Quarvelin Configs  - ") + name);
    m_panes.LogText.set(f.text);
    // The saved copy is taken back from the pane after set, so hasUnsavedImage compares like with
    // like. It is recorded before the START~1 check below.
    m_savedText = m_panes.LogText.text();
    m_panes.setEnabled(Button::save, true);
    m_panes.setEnabled(Button::SENDecu_FILE, true);
    m_panes.setImageColours(true);
    // The text before START~1 is shown both in Text1 and in Text_ID.
    const auto summary = ConfigImage::summary(f.text);
    if (!summary) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL opening file. "), BoxButtons::Ok, {},
                          QStringLiteral("The file holds no START~1 section."));
        return true;
    }
    m_panes.Text1.set(*summary);
    m_panes.Text_ID.set(*summary);
    m_panes.setMessage("<- Load Config File O.K. ->", Colour::Blue);
    return true;
}

bool ConfigProgramming::saveFile()
{
    if (refuseWhileBusy())
        return false;
    const QString name = m_prompts.saveFileName(QStringLiteral("Save ConFig to File"), QLatin1String(kFilter), m_folder);
    if (name.isEmpty())
        return true;
    // writeFile adds its own CR LF, while m_savedText keeps the pane's text without it, which is
    // what hasUnsavedImage compares.
    const ConfigImage::FileResult f = ConfigImage::writeFile(name, m_panes.LogText.text());
    if (!f.ok) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Question, QStringLiteral(" CANCEL Saving file. "), BoxButtons::Ok, {}, f.error);
        return true;
    }
    m_folder = QFileInfo(name).absolutePath();
    m_savedText = m_panes.LogText.text();
    m_panes.setCaption(QStringLiteral("Quarvelin Config  - ") + name);
    return true;
}

bool ConfigProgramming::hasUnsavedImage() const
{
    // An empty LogText never counts as unsaved work.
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
                                 // The callback reports success only if the text now matches what
                                 // was saved. Cancelling the save dialog therefore leaves the work
                                 // unsaved.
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
    // The note and an empty line go to the top of both panes. Because LogText changes,
    // hasUnsavedImage becomes true.
    const ByteText note = "NOTES: " + fromDisplay(*answer) + CRLF;
    m_panes.LogText.prepend(note + CRLF);
    m_panes.Text_ID.prepend(note + CRLF);
    return true;
}
