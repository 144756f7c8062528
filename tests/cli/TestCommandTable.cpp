// dashctl's one table of commands: every row reaches its own command, and the overview and each
// group's usage list every command, the overview's help in its column.
#include "cli/CommandTable.h"
#include "support/DashctlRun.h"
#include <QTest>

namespace {
// The command's words joined by spaces as typed on the command line; for example the path config,
// burn gives "config burn".
QString words(const CommandTable::Command& c) { return c.path.join(QLatin1Char(' ')); }
} // namespace

class TestCommandTable : public QObject {
    Q_OBJECT
private slots:
    // A row wired to another command's handler answers --help with the other command's name.
    void everyRowReachesItsCommand_data()
    {
        // One row per command of every section, each row named by the command's words.
        QTest::addColumn<QStringList>("path");
        for (const CommandTable::Section& s : CommandTable::sections())
            for (const CommandTable::Command& c : s.commands)
                QTest::newRow(qPrintable(words(c))) << c.path;
    }
    void everyRowReachesItsCommand()
    {
        QFETCH(QStringList, path);
        // The usage text must start with the row's own words followed by a space, so a row whose
        // handler is another command's shows that command's words and fails.
        const DashctlRun r = dashctl(path + QStringList{QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("Usage: dashctl " + path.join(QLatin1Char(' ')).toLatin1() + " "), r.out.constData());
    }

    void overviewAndGroupsListEveryCommand()
    {
        // The overview is compared line by line, and each section heading must stand as a whole
        // line of it.
        const QList<QByteArray> overview = CommandTable::overview().split('\n');
        for (const CommandTable::Section& s : CommandTable::sections()) {
            QVERIFY(overview.contains(QByteArray(s.heading)));
            for (const CommandTable::Command& c : s.commands) {
                // Command lines are indented by two spaces; requiring the whole line or the words
                // followed by a space keeps "config" from matching a line for "config burn".
                const QByteArray head = "  " + words(c).toLatin1();
                const auto at = std::find_if(overview.begin(), overview.end(), [&](const QByteArray& line) {
                    return line == head || line.startsWith(head + ' ');
                });
                QVERIFY2(at != overview.end(), qPrintable(words(c)));
                // Its help starts in the help column, on its line or on one of the next three.
                const QByteArray help = QByteArray(c.help).split('\n').first();
                bool placed = false;
                // The first line of the help must begin at column 41 with columns 39 and 40 blank,
                // on the command's own line or one of the three after it (line - at < 4).
                for (auto line = at; line != overview.end() && line - at < 4 && !placed; ++line)
                    placed = line->indexOf(help) == 41 && line->at(40) == ' ' && line->at(39) == ' ';
                QVERIFY2(placed, c.help);
                // Only commands of more than one word belong to a group, and each of them must
                // also appear in that group's usage as "dashctl" and its words.
                if (c.path.size() > 1)
                    QVERIFY2(CommandTable::groupUsage(c.path.first()).contains("dashctl " + words(c).toLatin1()),
                             qPrintable(words(c)));
            }
        }
        // upload is a command of one word, and groupUsage gives nothing for it.
        QVERIFY(CommandTable::groupUsage(QStringLiteral("upload")).isEmpty());
    }

    void usageAtEitherLevel_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // The log group's usage is computed once and expected both for --help and for the word
        // help.
        const QByteArray logUsage = CommandTable::groupUsage(QStringLiteral("log"));
        QTest::newRow("overview") << QStringList{"--help"} << 0 << CommandTable::overview() << QByteArray();
        QTest::newRow("group help") << QStringList{"log", "--help"} << 0 << logUsage << QByteArray();
        QTest::newRow("group help word") << QStringList{"log", "help"} << 0 << logUsage << QByteArray();
        QTest::newRow("group alone") << QStringList{"library"} << 2 << QByteArray()
                                     << QByteArray("dashctl: library needs a command (see dashctl library --help)\n");
        QTest::newRow("unknown in group")
            << QStringList{"config", "fly"} << 2 << QByteArray()
            << QByteArray("dashctl: unknown config command \"fly\" (see dashctl config --help)\n");
        QTest::newRow("unknown") << QStringList{"fly"} << 2 << QByteArray()
                                 << QByteArray("dashctl: unknown command \"fly\" (see dashctl --help)\n");
        // Here only the status and an empty stdout are checked, since an empty expected stderr
        // skips the comparison of stderr.
        QTest::newRow("a single word takes no more")
            << QStringList{"ports", "extra"} << 2 << QByteArray() << QByteArray();
    }
    void usageAtEitherLevel()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const DashctlRun r = dashctl(args);
        QCOMPARE(r.status, status);
        QCOMPARE(r.out, out);
        // An empty expected stderr means the row does not check stderr at all.
        if (!err.isEmpty())
            QCOMPARE(r.err, err);
    }
};

QTEST_GUILESS_MAIN(TestCommandTable)
#include "TestCommandTable.moc"
