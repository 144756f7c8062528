// dashsim: the simulated dash as a process on a pseudo-terminal.
#include "core/base/DashVersion.h"
#include "sim/ConfigMemory.h"
#include "sim/DashSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>

namespace {
// Written by the signal handlers and polled by main's loop; volatile sig_atomic_t keeps a write
// made inside a handler well defined.
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_powerCycle = 0;
// SIGINT and SIGTERM only raise the flag; the shutdown itself runs in main after the loop, outside
// the handler.
void onSignal(int) { g_stop = 1; }
// SIGUSR1 only asks for a power cycle; the switch itself is made by main's loop through withDash,
// not inside the handler.
void onPowerCycle(int) { g_powerCycle = 1; }
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dashsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DASH_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The simulated Quarvelin dash on a pseudo-terminal."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption link(QStringList{QStringLiteral("l"), QStringLiteral("link")},
                            QStringLiteral("Also make a symbolic link to the device at <path>."),
                            QStringLiteral("path"));
    QCommandLineOption pace(QStringLiteral("pace"),
                            QStringLiteral("Send bytes no faster than <baud> would carry them."),
                            QStringLiteral("baud"));
    QCommandLineOption configMemory(
        QStringLiteral("config-memory"),
        QStringLiteral("Keep the configuration memory in <file> (a burn survives a restart)."), QStringLiteral("file"));
    QCommandLineOption dashId(QStringLiteral("dash-id"),
                              QStringLiteral("Present <id> as the Dash ID (\\r, \\n, \\t and \\xHH stand for those "
                                             "bytes)."),
                              QStringLiteral("id"));
    parser.addOption(dashId);
    QCommandLineOption failAt(QStringLiteral("fail-at"),
                              QStringLiteral("Take data byte <byte> (0..255) of the next write of block <block> (1..8) "
                                             "without echoing it, once."),
                              QStringLiteral("block:byte"));
    QCommandLineOption keepOpen(
        QStringLiteral("keep-block-open"),
        QStringLiteral("A block write cut short waits for its remaining bytes however long "
                       "the PC is quiet (the dash must be switched off and on: send SIGUSR1)."));
    parser.addOption(failAt);
    parser.addOption(keepOpen);
    parser.addOption(link);
    parser.addOption(pace);
    parser.addOption(configMemory);
    parser.process(app);

    DashSimulator sim;
    QString error;
    // The pseudo-terminal is made before any option is applied, because every later step reaches
    // the dash through the running simulator.
    if (!sim.start(&error)) {
        QTextStream(stderr) << "dashsim: " << error << '\n';
        return 1;
    }
    if (parser.isSet(configMemory)) {
        bool ok = true;
        // A configuration file that cannot be used ends the process with status 1 before the
        // device path is printed, so no caller gets a terminal with the wrong memory behind it.
        sim.withDash([&](SimDash& d) { ok = d.handler<ConfigMemory>()->setFile(parser.value(configMemory), &error); });
        if (!ok) {
            QTextStream(stderr) << "dashsim: " << error << '\n';
            return 1;
        }
    }
    if (parser.isSet(dashId)) {
        // Escapes let a test give the dash an ID a terminal could not type.
        const ByteText text = parser.value(dashId).toLatin1();
        ByteText id;
        // Each backslash starts an escape; for example the text Q\tX becomes three bytes with a
        // tab in the middle. A backslash as the last character is kept as it stands, and an
        // unknown escape such as \q keeps only the q.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != '\\' || i + 1 >= text.size()) {
                id += text[i];
                continue;
            }
            const char c = text[++i];
            if (c == 'r')
                id += '\r';
            else if (c == 'n')
                id += '\n';
            else if (c == 't')
                id += '\t';
            else if (c == 'x' && i + 2 < text.size()) {
                id += char(text.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else
                id += c;
        }
        sim.withDash([&](SimDash& d) { d.handler<ConfigMemory>()->setDashId(id); });
    }
    if (parser.isSet(failAt) || parser.isSet(keepOpen)) {
        // Without --fail-at the value is empty and splits into one part, so only keepsBlockOpen is
        // set; any value without exactly one colon likewise leaves the silent block and byte
        // alone.
        const QStringList at = parser.value(failAt).split(QLatin1Char(':'));
        sim.withDash([&](SimDash& d) {
            ConfigMemory::Faults& f = d.handler<ConfigMemory>()->faults;
            f.keepsBlockOpen = parser.isSet(keepOpen);
            if (at.size() == 2) {
                // For example 2:50 makes block 2 go silent at data byte 50; the numbers are not
                // range-checked here.
                f.silentBlock = at[0].toInt();
                f.silentByte = at[1].toInt();
            }
        });
    }
    if (parser.isSet(pace)) {
        // A baud of zero, a negative one or one that is not a number falls back to 500000, the
        // rate of SimulatedCom1's settings.
        sim.setBaud(parser.value(pace).toInt() > 0 ? parser.value(pace).toInt() : 500000);
        sim.withDash([](SimDash& d) { d.faults.paceAtBaud = true; });
    }
    const QString linkPath = parser.value(link);
    if (!linkPath.isEmpty()) {
        // Whatever already sits at the link path is removed first, since QFile::link fails when
        // that name already exists.
        QFile::remove(linkPath);
        if (!QFile::link(sim.devicePath(), linkPath)) {
            QTextStream(stderr) << "dashsim: cannot make the link " << linkPath << '\n';
            return 1;
        }
    }
    // The device path goes to stdout on its own line, so a caller can read which terminal to open.
    QTextStream(stdout) << sim.devicePath() << Qt::endl;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGUSR1, onPowerCycle);
    // pause() sleeps until a signal arrives; each wake first handles a pending power cycle, then
    // tests the stop flag.
    while (!g_stop) {
        ::pause();
        if (g_powerCycle) {
            g_powerCycle = 0;
            sim.withDash([](SimDash& d) { d.switchOffAndOn(); });
        }
    }
    // The simulator is stopped and the link removed only after SIGINT or SIGTERM ends the loop.
    sim.stop();
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    return 0;
}
