#include "core/config/ConfigImage.h"
#include "core/dash/ProgrammingLink.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Section n of an image, values v(i), as a read writes it.
QByteArray section(int n, const std::function<QByteArray(int)>& value)
{
    QByteArray s = "\r\nProgram Details\r\nSTART~" + QByteArray::number(n) + "\r\n";
    for (int line = 0; line < 16; ++line) {
        for (int k = 0; k < 16; ++k)
            s += value(line * 16 + k) + '\t';
        s += "\r\n";
    }
    s += "END~" + QByteArray::number(n) + "\r\nCheckSum File=000\tCheckSum ECU=000\t<CheckSum GOOD>\r\n";
    return s;
}

QByteArray plain(int i) { return QByteArray::number(i % 256).rightJustified(3, '0'); }

} // namespace

class TestConfigImage : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<int>("byte7"); // the value read at byte 7 when ok
        const QByteArray head = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\n";
        QTest::newRow("read layout") << head + section(1, plain) << true << 256 << QByteArray() << 7;
        QTest::newRow("blanks and no leading zeros")
            << section(1, [](int i) { return "  " + QByteArray::number(i); }) << true << 256 << QByteArray() << 7;
        QTest::newRow("empty field reads as 0")
            << section(1, [](int i) { return i == 7 ? QByteArray() : plain(i); }) << true << 256 << QByteArray() << 0;
        QTest::newRow("missing start marker")
            << section(1, plain).replace("START~1", "START~X") << false << 0 << QByteArray("START~1 not found") << 0;
        QTest::newRow("missing end marker")
            << section(1, plain).replace("END~1", "END~X") << false << 0 << QByteArray("END~1 not found after START~1") << 0;
        QTest::newRow("255 values")
            << section(1, plain).replace("\t255\t", "\t") << false << 255
            << QByteArray("only 255 values between START~1 and END~1") << 0;
        QTest::newRow("value above 255")
            << section(1, [](int i) { return i == 40 ? QByteArray("256") : plain(i); }) << false << 40
            << QByteArray("value 256 at byte 40 of START~1 is not 0 to 255") << 0;
        QTest::newRow("negative value")
            << section(1, [](int i) { return i == 3 ? QByteArray("-1") : plain(i); }) << false << 3
            << QByteArray("value -1 at byte 3 of START~1 is not 0 to 255") << 0;
        QTest::newRow("huge value")
            << section(1, [](int i) { return i == 0 ? QByteArray("99999999999999999999") : plain(i); }) << false << 0
            << QByteArray("value 999999999999 at byte 0 of START~1 is not 0 to 255") << 0;
        // The first occurrence counts: a note naming the marker moves the parse into the note.
        // The first occurrence counts: a note naming the marker moves the parse into the note,
        // and the values come out shifted by the note's own field.
        QTest::newRow("note containing START~1")
            << "NOTES: moved START~1 here 42\t\r\n\r\n" + head + section(1, plain) << true << 256 << QByteArray()
            << 6;
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, count);
        QFETCH(QByteArray, error);
        QFETCH(int, byte7);
        const ConfigImage::SectionParse p = ConfigImage::parseSection(text, "START~1", "END~1");
        QCOMPARE(p.ok, ok);
        QCOMPARE(p.count, count);
        QCOMPARE(p.error, error);
        if (ok) {
            QCOMPARE(int(p.bytes[7]), byte7);
            QCOMPARE(int(p.bytes[16]), byte7 == 6 ? 15 : 16);
        }
    }

    // Each section is found on its own, in any order in the text.
    void sectionsOfAnImage()
    {
        QByteArray text;
        for (int n = 8; n >= 1; --n)
            text += section(n, [n](int i) { return QByteArray::number((i + n) % 256); });
        for (int n = 1; n <= 8; ++n) {
            const auto p = ConfigImage::parseSection(text, startMarker(n), endMarker(n));
            QVERIFY(p.ok);
            QCOMPARE(int(p.bytes[0]), n);
        }
    }

    void summaryCut()
    {
        QCOMPARE(ConfigImage::summary("NOTES: x\r\n\r\nhead\r\nProgram Details\r\nSTART~1\r\n1\t").value(),
                 QByteArray("NOTES: x\r\n\r\nhead\r\nProgram Details\r\n"));
        QVERIFY(!ConfigImage::summary("no sections here\r\n").has_value());
        QCOMPARE(ConfigImage::summary("NOTES: START~1 first\r\nSTART~1").value(), QByteArray("NOTES: "));
    }

    // A save writes the text and one CR LF; opening takes every line followed by CR LF.
    void saveOpenRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("dash.KXC");
        const QByteArray text = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\n" + section(1, plain);
        QVERIFY(ConfigImage::writeFile(path, text).ok);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), text + "\r\n");
        f.close();
        const auto once = ConfigImage::readFile(path);
        QVERIFY(once.ok);
        QCOMPARE(once.text, text + "\r\n");
        QVERIFY(ConfigImage::writeFile(path, once.text).ok);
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
