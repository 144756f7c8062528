// Values changed one at a time in the configuration image: the text rewritten in place, the
// checksum line kept honest, refusals, the highlight against the read, and Undo.
#include "core/config/ConfigImage.h"
#include "core/config/ImageEdits.h"
#include <QTest>

namespace {

int dataOf(int n, int i) { return (n * 37 + i * 11) % 256; }

// An image as a read writes it: eight sections of three-digit values, 16 a line, each with its
// checksum line. `loose` writes section 2 as a hand-edited file might: blanks, no zeros.
QByteArray image(bool loose = false)
{
    QByteArray t = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\n   Dash ID= QD4-1\r\n";
    for (int n = 1; n <= 8; ++n) {
        t += "\r\nProgram Details\r\nSTART~" + QByteArray::number(n) + "\r\n";
        int sum = 0;
        for (int i = 0; i < 256; ++i) {
            const QByteArray v = QByteArray::number(dataOf(n, i));
            t += loose && n == 2 ? "  " + v : v.rightJustified(3, '0') + '\t';
            if (i % 16 == 15)
                t += "\r\n";
            sum += dataOf(n, i);
        }
        t += "END~" + QByteArray::number(n) +
             "\r\nCheckSum File=" + QByteArray::number(sum % 256).rightJustified(3, '0') +
             "\tCheckSum ECU=" + QByteArray::number(sum % 256).rightJustified(3, '0') + "\t<CheckSum GOOD>\r\n";
    }
    return t;
}

// The values between the markers, read apart from the code under test.
QList<int> valuesOf(const QByteArray& text, int n)
{
    const QByteArray start = "START~" + QByteArray::number(n) + "\r\n";
    const qsizetype a = text.indexOf(start) + start.size();
    const qsizetype b = text.indexOf("END~" + QByteArray::number(n) + "\r\n", a);
    QList<int> v;
    for (const QByteArray& f : text.mid(a, b - a).simplified().split(' '))
        v.append(f.toInt());
    return v;
}

QByteArray checksumLine(const QByteArray& text, int n)
{
    const QByteArray end = "END~" + QByteArray::number(n) + "\r\n";
    const qsizetype a = text.indexOf(end) + end.size();
    return text.mid(a, text.indexOf("\r\n", a) - a);
}

} // namespace

class TestImageEdits : public QObject {
    Q_OBJECT
private slots:
    // One value rewritten as three digits; every other byte and line end kept; the file's
    // checksum recomputed as a read computes it, the dash's kept; the review then says in plain
    // words that the section was changed by hand.
    void setValue_data()
    {
        QTest::addColumn<bool>("loose");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::newRow("first value") << false << 1 << 0 << 255;
        QTest::newRow("end of a line") << false << 3 << 15 << 7;
        QTest::newRow("last value") << false << 8 << 255 << 0;
        QTest::newRow("hand-written section") << true << 2 << 100 << 201;
    }
    void setValue()
    {
        QFETCH(bool, loose);
        QFETCH(int, section);
        QFETCH(int, offset);
        QFETCH(int, value);
        const QByteArray before = image(loose);
        const ConfigImage::ValueEdit e = ConfigImage::setValue(before, section, offset, value);
        QVERIFY2(e.ok, e.error.constData());
        QList<int> expected = valuesOf(before, section);
        expected[offset] = value;
        QCOMPARE(valuesOf(e.text, section), expected);
        for (int n = 1; n <= 8; ++n)
            if (n != section) {
                QCOMPARE(valuesOf(e.text, n), valuesOf(before, n));
                QCOMPARE(checksumLine(e.text, n), checksumLine(before, n));
            }
        QCOMPARE(e.text.count("\r\n"), before.count("\r\n"));
        QCOMPARE(e.text.count('\n'), e.text.count("\r\n"));
        int sum = 0, was = 0;
        for (int v : expected)
            sum += v;
        for (int v : valuesOf(before, section))
            was += v;
        const QByteArray three = QByteArray::number(sum % 256).rightJustified(3, '0');
        const QByteArray old = QByteArray::number(was % 256).rightJustified(3, '0');
        QCOMPARE(checksumLine(e.text, section),
                 "CheckSum File=" + three + "\tCheckSum ECU=" + old + "\t<CheckSum GOOD>");
        const ConfigImage::ImageParse p = ConfigImage::parseImage(e.text);
        QVERIFY(p.ok);
        QCOMPARE(int(p.blocks[size_t(section - 1)][size_t(offset)]), value);
        if (three != old)
            QCOMPARE(p.checksumNotes, QList<QByteArray>{"section " + QByteArray::number(section) +
                                                        " was changed by hand after it was read: its values add up "
                                                        "to " +
                                                        three + ", the dash's added up to " + old});
    }

    void setValueRefused()
    {
        QByteArray broken = image();
        broken.replace("START~4\r\n", "START~4\r\nx\t");
        const ConfigImage::ValueEdit e = ConfigImage::setValue(broken, 4, 3, 9);
        QVERIFY(!e.ok);
        QVERIFY2(e.error.startsWith("section 4, line "), e.error.constData());
        QVERIFY(!ConfigImage::setValue(image(), 9, 0, 1).ok);
        QVERIFY(!ConfigImage::setValue(image(), 1, 256, 1).ok);
        QVERIFY(!ConfigImage::setValue(image(), 1, 0, 256).ok);
    }

    void refusal_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("taken");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("255") << "255" << true;
        QTest::newRow("blanks around") << " 17 " << true;
        QTest::newRow("leading zeros") << "007" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("256") << "256" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("fraction") << "1.5" << false;
        QTest::newRow("hex") << "0x1F" << false;
        QTest::newRow("four digits") << "0255" << false;
    }
    void refusal()
    {
        QFETCH(QString, input);
        QFETCH(bool, taken);
        ByteTextModel text;
        text.set(image());
        ImageEdits edits(text);
        const QByteArray why = edits.edit(5, 9, input);
        QCOMPARE(why.isEmpty(), taken);
        if (!taken) {
            QVERIFY(why.contains("from 0 to 255"));
            QCOMPARE(text.text(), image()); // nothing written
            QVERIFY(!edits.canUndo());
        } else {
            QCOMPARE(edits.value(5, 9), input.trimmed().toInt());
        }
    }

    // Changes are measured against the read; Undo walks back to the very text that was read.
    void editAndUndo()
    {
        ByteTextModel text;
        text.set(image());
        ImageEdits edits(text);
        QVERIFY(!edits.readValue(1, 0)); // nothing read yet
        edits.startFromRead();
        const QByteArray read = text.text();
        const int old = dataOf(3, 1);
        QVERIFY(edits.edit(3, 1, QString::number((old + 1) % 256)).isEmpty());
        QVERIFY(edits.edit(3, 1, QStringLiteral("217")).isEmpty());
        QVERIFY(edits.edit(6, 200, QString::number(dataOf(6, 200))).isEmpty()); // same value: no step
        QVERIFY(edits.changedSinceRead(3, 1));
        QVERIFY(!edits.changedSinceRead(3, 0));
        QCOMPARE(*edits.readValue(3, 1), old);
        QVERIFY(edits.undo());
        QCOMPARE(edits.value(3, 1), (old + 1) % 256);
        QVERIFY(edits.undo());
        QCOMPARE(text.text(), read);
        QVERIFY(!edits.changedSinceRead(3, 1));
        QVERIFY(!edits.undo());

        // A file opened after the read: the read stays the measure, the old edits are gone.
        QVERIFY(edits.edit(2, 0, QStringLiteral("1")).isEmpty());
        QByteArray other = image();
        other.replace("START~7\r\n" + QByteArray::number(dataOf(7, 0)).rightJustified(3, '0'), "START~7\r\n099");
        text.set(other);
        edits.startFromFile();
        QVERIFY(!edits.canUndo());
        QCOMPARE(edits.changedSinceRead(7, 0), dataOf(7, 0) != 99);
        QVERIFY(!edits.changedSinceRead(2, 0));
    }

    // An image that cannot be read is no table: nothing can be set in it.
    void unreadableImage()
    {
        ByteTextModel text;
        text.set("Quarvelin VE-Zodi Config Ver 1.0 \r\n");
        ImageEdits edits(text);
        QVERIFY(!edits.readable());
        QVERIFY(edits.edit(1, 0, QStringLiteral("5")).startsWith("the image cannot be edited: section 1"));
        QCOMPARE(text.text(), QByteArray("Quarvelin VE-Zodi Config Ver 1.0 \r\n"));
    }
};

QTEST_GUILESS_MAIN(TestImageEdits)
#include "TestImageEdits.moc"
