/*
 * Checks the parsing of a saved configuration image: single sections between start and end
 * markers, whole images of eight sections with their checksum lines, the summary ahead of the
 * first section, and saving and opening files with their line ends. The helper section() lays out
 * a section as a read writes it, so each refused row can name the line where parsing stops, and
 * lineOf() maps a value index to that line. A section parse gives ok, an error text, a line and
 * the bytes. An image parse adds a block per section and checksum notes that do not clear ok.
 */
#include "core/config/ConfigImage.h"
#include "core/link/ProgrammingLink.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives value i as three digits with leading zeros, wrapping at 256: plain(7) is "007" and
// plain(300) is "044". Sections built with it hold 0..255 in order, which is what parse() checks
// for.
QByteArray plain(int i) { return QByteArray::number(i % 256).rightJustified(3, '0'); }

// Section n of an image, values v(i), as a read writes it, with its true checksum line (or the
// one given).
QByteArray section(int n, const std::function<QByteArray(int)>& value = plain, int stated = -1)
{
    QByteArray s = "\r\nProgram Details\r\nSTART~" + QByteArray::number(n) + "\r\n";
    int sum = 0;
    for (int line = 0; line < 16; ++line) {
        for (int k = 0; k < 16; ++k) {
            s += value(line * 16 + k) + '\t';
            // Each value is counted as a number after trimming, and a text that is not a number
            // adds 0. For plain values the sum is 0+1+...+255 = 32640, and 32640 % 256 = 128.
            sum += value(line * 16 + k).trimmed().toInt();
        }
        s += "\r\n";
    }
    // A stated checksum replaces only the File figure. The ECU figure and the GOOD tag follow the
    // true sum, so a mismatch can be planted without touching the values.
    const int chk = stated >= 0 ? stated : sum % 256;
    s += "END~" + QByteArray::number(n) + "\r\nCheckSum File=" + QByteArray::number(chk).rightJustified(3, '0') +
         "\tCheckSum ECU=" + QByteArray::number(sum % 256).rightJustified(3, '0') + "\t<CheckSum GOOD>\r\n";
    return s;
}

// Value i of a section sits on line 4 + i / 16 (line 1 is the empty line in front of it).
int lineOf(int i) { return 4 + i / 16; }

} // namespace

class TestConfigImage : public QObject {
    Q_OBJECT
private slots:
    // The strict parse: a marker counts only on a line of its own; exactly 256 values of one
    // to three digits, 0..255. A refusal names the line and the offending text.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("error"); // empty when the section parses
        QTest::addColumn<int>("line");
        const QByteArray head = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\n";
        // with(at, v) gives v at index at and plain text everywhere else, so a single bad field
        // can be planted in an otherwise good section.
        auto with = [](int at, QByteArray v) { return [at, v](int i) { return i == at ? v : plain(i); }; };
        QTest::newRow("written by the program") << section(1) << QByteArray() << 0;
        QTest::newRow("blanks and no leading zeros")
            << section(1, [](int i) { return "  " + QByteArray::number(i); }) << QByteArray() << 0;
        QTest::newRow("one value a line, blanks between") << QByteArray("START~1\r\n") + [] {
            QByteArray v;
            for (int i = 0; i < 256; ++i)
                v += " " + QByteArray::number(i) + " \r\n";
            return v;
        }() + "END~1" << QByteArray() << 0;
        // START~1 inside a note line is not taken as a marker; the real marker comes later, on a
        // line of its own.
        QTest::newRow("note holding START~1")
            << "NOTES: moved START~1 here 42\t\r\n\r\n" + head + section(1) << QByteArray() << 0;
        QTest::newRow("letter in a value")
            << section(1, with(40, "O27")) << QByteArray("line 6: \"O27\" is not a value from 0 to 255") << lineOf(40);
        QTest::newRow("value of 256") << section(1, with(17, "256"))
                                      << QByteArray("line 5: \"256\" is not a value from 0 to 255") << lineOf(17);
        QTest::newRow("negative value") << section(1, with(3, "-1"))
                                        << QByteArray("line 4: \"-1\" is not a value from 0 to 255") << lineOf(3);
        QTest::newRow("four digits") << section(1, with(3, "0012"))
                                     << QByteArray("line 4: \"0012\" is not a value from 0 to 255") << lineOf(3);
        QTest::newRow("huge value") << section(1, with(0, "99999999999999999999999"))
                                    << QByteArray("line 4: \"99999999999999999999...\" is not a value from 0 to 255")
                                    << 4;
        // The extra field "9" follows value 255 on its own line, lineOf(255) = 19, and is refused
        // there before the end marker is reached.
        QTest::newRow("257 values") << section(1, with(255, "255\t9"))
                                    << QByteArray("line 19: value \"9\" is one too many: a section holds 256 values")
                                    << 19;
        QTest::newRow("255 values") << section(1).replace("\t255\t", "\t")
                                    << QByteArray(
                                           "line 20: only 255 values between START~1 and END~1: a section holds 256")
                                    << 20;
        // An empty field between two tabs does not count as a value, so this gives the same
        // shortage as a missing value, reported at END~1.
        QTest::newRow("empty field") << section(1, with(7, ""))
                                     << QByteArray(
                                            "line 20: only 255 values between START~1 and END~1: a section holds 256")
                                     << 20;
        // With no end marker the error points back at the START~1 line, 3. With no start marker
        // there is no line to name, and line stays 0.
        QTest::newRow("missing END~1") << section(1).replace("END~1", "END~X")
                                       << QByteArray("line 3: no END~1 line after START~1") << 3;
        QTest::newRow("missing START~1") << section(1).replace("START~1", "START~X") << QByteArray("no START~1 line")
                                         << 0;
        QTest::newRow("start marker with trailing blanks")
            << section(1).replace("START~1\r\n", "START~1  \r\n")
            << QByteArray("line 3: \"START~1  \": START~1 must stand alone on its line") << 3;
        QTest::newRow("end marker with a trailing blank")
            << section(1).replace("END~1\r\n", "END~1 \r\n")
            << QByteArray("line 20: \"END~1 \": END~1 must stand alone on its line") << 20;
        QTest::newRow("START~1 twice") << section(1) + section(1)
                                       << QByteArray("line 24: START~1 again (first on line 3)") << 24;
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, error);
        QFETCH(int, line);
        const ConfigImage::SectionParse p = ConfigImage::parseSection(text, "START~1", "END~1");
        QCOMPARE(p.error, error);
        QCOMPARE(p.ok, error.isEmpty());
        QCOMPARE(p.line, line);
        if (p.ok)
            for (int i = 0; i < 256; ++i)
                QCOMPARE(int(p.bytes[size_t(i)]), i);
    }

    // The eight sections in any order; checksum lines are compared, never refused.
    void image()
    {
        QByteArray text = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\n   Dash ID= QD4-2026-000731 \r\n";
        // Sections go in from 8 down to 1, so the parse must place each one by its number rather
        // than its position; section 3 states a checksum of 19.
        for (int n = 8; n >= 1; --n)
            text += section(
                n, [n](int i) { return QByteArray::number((i + n) % 256); }, n == 3 ? 19 : -1);
        const ConfigImage::ImageParse p = ConfigImage::parseImage(text);
        QVERIFY(p.ok);
        // Section n holds (i + n) % 256, so its first byte is n, which ties block n-1 to START~n.
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(int(p.blocks[size_t(n - 1)][0]), n);
        // Section 3 holds 3..258 mod 256: sum 33,152 + 3*256 ... its true checksum is 128.
        int sum = 0;
        // (i + 3) % 256 runs through every value 0..255 once, so this loop sums to 32640 just as
        // the plain values do.
        for (int i = 0; i < 256; ++i)
            sum += (i + 3) % 256;
        QCOMPARE(p.checksumNotes, QList<QByteArray>{"section 3 was changed by hand after it was read, or the file is "
                                                    "damaged: its values add up to " +
                                                    QByteArray::number(sum % 256).rightJustified(3, '0') +
                                                    ", its checksum line says 019"});
        QCOMPARE(ConfigImage::dashIdOf(text), QByteArray("QD4-2026-000731"));

        const ConfigImage::ImageParse bad = ConfigImage::parseImage(text.replace("END~6\r\n", "END~6 x\r\n"));
        QVERIFY(!bad.ok);
        QCOMPARE(bad.section, 6);
        QVERIFY2(bad.error.startsWith("section 6, line "), bad.error.constData());
    }

    void summaryCut()
    {
        QCOMPARE(ConfigImage::summary("NOTES: x\r\n\r\nhead\r\nProgram Details\r\nSTART~1\r\n1\t").value(),
                 QByteArray("NOTES: x\r\n\r\nhead\r\nProgram Details\r\n"));
        QVERIFY(!ConfigImage::summary("no sections here\r\n").has_value());
    }

    // A save writes the text and one CR LF; opening takes every line followed by CR LF.
    void saveOpenRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("dash.KXC");
        const QByteArray text = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\n" + section(1);
        QVERIFY(ConfigImage::writeFile(path, text).ok);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // writeFile adds one CR LF after text that already ends with one, so the file ends with an
        // empty line.
        QCOMPARE(f.readAll(), text + "\r\n");
        f.close();
        const auto once = ConfigImage::readFile(path);
        QVERIFY(once.ok);
        QCOMPARE(once.text, text + "\r\n");
        QVERIFY(ConfigImage::parseSection(once.text, "START~1", "END~1").ok);
        QVERIFY(ConfigImage::writeFile(path, once.text).ok);
        // readFile keeps that empty line followed by CR LF. Each further save and open therefore
        // adds one more empty line.
        QCOMPARE(ConfigImage::readFile(path).text, text + "\r\n\r\n");
    }

    void openLineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR only") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("no end on the last line") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QByteArray("\r\n\r\nx\r\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        // The length is passed so that the NUL byte stays in; NUL and bytes above 127 come back
        // unchanged.
        QTest::newRow("bytes above 127") << QByteArray("\xB0\xFF\0z", 4) << QByteArray("\xB0\xFF\0z\r\n", 6);
    }
    void openLineEnds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        QFile f(dir.filePath("x.KXC"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QCOMPARE(ConfigImage::readFile(f.fileName()).text, text);
    }

    void fileErrors()
    {
        QTemporaryDir dir;
        // A missing file and a missing folder both report failure with a non-empty message.
        const auto missing = ConfigImage::readFile(dir.filePath("none.KXC"));
        QVERIFY(!missing.ok);
        QVERIFY(!missing.error.isEmpty());
        const auto nowhere = ConfigImage::writeFile(dir.filePath("no/such/folder/x.KXC"), "text");
        QVERIFY(!nowhere.ok);
        QVERIFY(!nowhere.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConfigImage)
#include "TestConfigImage.moc"
