// The math channel library file: a round trip, bad lines reported and the rest kept, a bad file
// kept before a save replaces it, and names that cannot be used.
#include "core/logs/math/MathLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMathLibrary : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        // The "sub" folder does not exist yet, so save must create it.
        const QString path = dir.filePath(QStringLiteral("sub/MathChannels.ini"));
        // A missing file loads as an empty library with no problems.
        QVERIFY(MathLibrary::load(path).channels.isEmpty()); // no file yet: an empty library
        QVERIFY(MathLibrary::load(path).ok());
        // The entries carry non-ASCII text, a unit that looks like a placeholder, and decimals 0
        // and 9. Each must come back unchanged.
        const QList<MathChannel> channels{
            {QStringLiteral("Slip"), QStringLiteral("([Whl RR]-[Speed])/[Speed]*100"), QStringLiteral("%"), 1},
            {QStringLiteral("Wassertemp ä"), QStringLiteral("[Water] - [Water@-1s] = 0"), QStringLiteral("Δ°C"), 0},
            {QStringLiteral("Fuel used"), QStringLiteral("integ([Fuel Flow]) / 3600"), QStringLiteral("%1 %0"), 9},
        };
        // save returns an empty string on success and error text otherwise.
        QCOMPARE(MathLibrary::save(path, channels), QString());
        const MathLibrary::Load back = MathLibrary::load(path);
        QVERIFY2(back.ok(), qPrintable(back.problems.join('\n')));
        QCOMPARE(back.channels, channels);
        // When there was no earlier file, save keeps no .bad copy.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bad")));
    }

    void badLinesReportedAndTheRestKept()
    {
        const QByteArray text = "; comment\n"
                                "stray=1\n" // 2
                                "[Slip]\n"
                                "Formula = [A] - [B]\n"
                                "Decimals=12\n" // 5
                                "Colour=red\n" // 6
                                "[Empty]\n" // 7
                                "Unit=x\n"
                                "[Slip]\n" // 9: taken
                                "Formula=1\n"
                                "[Half\n" // 11
                                "just words\n" // 12
                                "[Rate]\r\n"
                                "Formula=deriv([A])\r\n"
                                "Decimals=3\r\n";
        // The rejected Decimals=12 leaves Slip at 2, and blanks around "=" in the Formula line are
        // dropped. The second [Slip] is refused once at its header, and its Formula=1 line adds no
        // problem of its own.
        const MathLibrary::Load l = MathLibrary::parse(text);
        QCOMPARE(l.channels, (QList<MathChannel>{{"Slip", "[A] - [B]", "", 2}, {"Rate", "deriv([A])", "", 3}}));
        QCOMPARE(l.problems, (QStringList{
                                 "line 2: \"stray=1\" stands outside a channel",
                                 "line 5: Decimals takes 0 to 9, not \"12\"",
                                 "line 6: unknown key \"Colour\"",
                                 "line 7: channel \"Empty\" has no Formula= line and is left out",
                                 "line 9: the name \"Slip\" is taken; the channel is left out",
                                 "line 11: a channel's line is written [Name]",
                                 "line 12: \"just words\" is not Key=value",
                             }));
    }

    void aBadFileIsKeptBeforeASaveReplacesIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MathChannels.ini"));
        const QByteArray bad = "[Slip]\nFormula=[A]\nColour=red\n";
        // On the first pass the bad file is copied to .bad. On the second pass .bad already
        // exists, so the copy goes to .bad2 and the earlier copy is left in place.
        for (const QString& keep : {path + ".bad", path + ".bad2"}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bad) == bad.size());
            f.close();
            QCOMPARE(MathLibrary::save(path, {{"Slip", "[A]", "", 2}}), QString());
            QFile kept(keep);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bad);
        }
        // After a save, the file holds only accepted content.
        QVERIFY(MathLibrary::load(path).ok());
        // A clean file is replaced without a copy.
        QCOMPARE(MathLibrary::save(path, {}), QString());
        QVERIFY(!QFileInfo::exists(path + ".bad3"));
        // A folder that cannot be made is an error, not a silent loss.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QVERIFY(!MathLibrary::save(dir.filePath("file/MathChannels.ini"), {}).isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("good") << "Slip RR" << QString();
        QTest::newRow("empty") << "  "
                               << "a math channel needs a name";
        QTest::newRow("bracket") << "a[b"
                                 << "the name \"a[b\" cannot hold [, ], = or @";
        // The name is trimmed and compared to the logged names without regard to case, so " rpm "
        // clashes with "RPM".
        QTest::newRow("taken by a logged channel") << " rpm "
                                                   << "the name \"rpm\" is taken";
        QTest::newRow("latin-1 letter") << "Öl Temp" << QString();
        QTest::newRow("outside latin-1")
            << "Δ Speed"
            << "the name \"Δ Speed\" holds a character other than Latin-1 letters and signs";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QCOMPARE(MathLibrary::nameProblem(name, {"RPM", "Speed"}), problem);
    }

    // The value is rounded to the given decimals. -0.5 at 0 decimals gives "-1", so halves round
    // away from zero. NaN and infinity give an empty byte array.
    void valuesWithTheirDecimals()
    {
        QCOMPARE(MathLibrary::formatValue(12.345, 1), QByteArray("12.3"));
        QCOMPARE(MathLibrary::formatValue(-0.5, 0), QByteArray("-1"));
        QCOMPARE(MathLibrary::formatValue(2, 3), QByteArray("2.000"));
        QCOMPARE(MathLibrary::formatValue(std::nan(""), 2), QByteArray());
        QCOMPARE(MathLibrary::formatValue(HUGE_VAL, 2), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestMathLibrary)
#include "TestMathLibrary.moc"
