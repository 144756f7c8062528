/*
 * Checks the key mapping in two stages. keyCodeFor turns a platform key press (key, modifiers,
 * scan code and whether that scan code is evdev) into one integer code chosen by the physical key.
 * keyAction turns that code and a connection context into an action kind, a command byte string
 * and a paint hint. planKey builds on keyAction for the first key after an upload. Each
 * expectation sits in a named data row, so a change to the mapping fails exactly the rows it
 * touches.
 */
#include "core/link/KeyMap.h"
#include <QTest>

// Registering both enums lets QTest store them in data columns and QFETCH read them back.
Q_DECLARE_METATYPE(KeyAction::Kind)
Q_DECLARE_METATYPE(KeyAction::Paint)

class TestKeyMap : public QObject {
    Q_OBJECT
private slots:
    // Every row of the key table, connected and not recording unless the row says otherwise.
    void keyTable_data()
    {
        using K = KeyAction::Kind;
        using P = KeyAction::Paint;
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<K>("kind");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<P>("paint");
        // A cmd row always uses a connected, not-recording context and expects a Command. An act
        // row carries its own context and expects an empty command with no paint.
        auto cmd = [](const char* name, int code, const QByteArray& c, P paint = P::None) {
            QTest::newRow(name) << code << true << false << K::Command << c << paint;
        };
        auto act = [](const char* name, int code, bool connected, bool recording, K kind) {
            QTest::newRow(name) << code << connected << recording << kind << QByteArray() << P::None;
        };
        // Backspace and Delete give the same byte, and Enter and Home share one too, so two keys
        // mapping to one command is intended.
        cmd("Backspace", 8, "\x7f");
        cmd("Delete", 46, "\x7f");
        cmd("Tab", 9, "\t");
        cmd("Enter", 13, "H");
        cmd("Home", 36, "H");
        // Esc and Q disconnect only when connected, and Space connects only when not connected.
        // Each pair checks both sides of the connected flag, and the wrong side gives None.
        act("Esc connected", 27, true, false, K::Disconnect);
        act("Esc not connected", 27, false, false, K::None);
        act("Q connected", 81, true, false, K::Disconnect);
        act("Q not connected", 81, false, false, K::None);
        act("Space not connected", 32, false, false, K::Connect);
        act("Space connected", 32, true, false, K::None);
        cmd("Page Up", 33, "<");
        cmd("Page Down", 34, ">");
        // Only the four arrows carry a red paint hint. M and P below share one command and the
        // grey paint.
        cmd("Left", 37, "D", P::LeftRed);
        cmd("Up", 38, "A", P::UpRed);
        cmd("Right", 39, "C", P::RightRed);
        cmd("Down", 40, "B", P::DownRed);
        cmd("Insert", 45, "+");
        // Digits 1 to 5 send their own character, and each row name is built from the digit to
        // keep the rows distinct. The 0 and 6 keys further down map to None.
        for (int d = 1; d <= 5; ++d)
            cmd(qPrintable(QStringLiteral("digit %1").arg(d)), '0' + d, QByteArray(1, char('0' + d)));
        // Letter codes are the upper-case character, while the command is the lower-case letter. M
        // is the exception and sends p.
        cmd("A", 'A', "a");
        cmd("C", 'C', "c");
        // D depends on the connection as Esc does, but when connected it yields a command rather
        // than Disconnect.
        cmd("D connected", 'D', "d");
        act("D not connected", 'D', false, false, K::None);
        cmd("E", 'E', "e");
        cmd("F", 'F', "f");
        cmd("H", 'H', "h");
        cmd("I", 'I', "i");
        // K and L start uploads only when not recording. While recording, the same keys give None.
        act("K", 'K', true, false, K::UploadLast);
        act("K while recording", 'K', true, true, K::None);
        act("L", 'L', true, false, K::UploadAll);
        act("L while recording", 'L', true, true, K::None);
        cmd("M", 'M', "p", P::ProgGrey);
        cmd("P", 'P', "p", P::ProgGrey);
        cmd("O", 'O', "o");
        act("S", 'S', true, false, K::OpenProgrammer);
        // V opens the viewer whether connected or not, unlike the other non-command letters.
        act("V", 'V', true, false, K::OpenViewer);
        act("V not connected", 'V', false, false, K::OpenViewer);
        cmd("W", 'W', "w");
        cmd("F12", 123, "~");
        cmd("equals/plus", 187, "=");
        // Comma and full stop send the same bytes as Page Up and Page Down.
        cmd("comma", 188, "<");
        cmd("minus", 189, "-");
        cmd("full stop", 190, ">");
        cmd("left bracket", 219, "[");
        cmd("backslash", 220, "\\");
        cmd("right bracket", 221, "]");
        // Codes absent from the table, including keypad keys and code 0, fall through to None.
        act("0 key", '0', true, false, K::None);
        act("6 key", '6', true, false, K::None);
        act("B", 'B', true, false, K::None);
        act("R", 'R', true, false, K::None);
        act("F1", 112, true, false, K::None);
        act("keypad 1", 97, true, false, K::None);
        act("keypad plus", 107, true, false, K::None);
        act("unknown", 0, true, false, K::None);
    }
    void keyTable()
    {
        QFETCH(int, code);
        QFETCH(bool, connected);
        QFETCH(bool, recording);
        QFETCH(KeyAction::Kind, kind);
        QFETCH(QByteArray, command);
        QFETCH(KeyAction::Paint, paint);
        // Every row leaves the third context field false. Only firstKeyAfterAnUpload sets it.
        const KeyAction a = keyAction(code, {connected, recording, false});
        QCOMPARE(a.kind, kind);
        QCOMPARE(a.command, command);
        QCOMPARE(a.paint, paint);
    }

    // Key presses as the platform reports them, to key codes by the physical key.
    void keyCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<bool>("evdev");
        QTest::addColumn<int>("code");
        // Modifiers are held as plain ints so they fit an int data column. keyCodes casts them
        // back to Qt::KeyboardModifiers.
        const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, pad = Qt::KeypadModifier;
        // The code follows the physical key, not the reported character. Equals and Shift+equals
        // (Key_Plus) both give 187, while Key_Plus with the keypad modifier gives 107.
        QTest::newRow("equals") << int(Qt::Key_Equal) << 0 << 21u << true << 187;
        QTest::newRow("Shift+equals on X11") << int(Qt::Key_Plus) << shift << 21u << true << 187;
        // With scan code 0 and no evdev, the shifted character alone must still lead back to the
        // unshifted key: Key_Plus gives 187 and Key_Exclam gives 49.
        QTest::newRow("Shift+equals, no scan code") << int(Qt::Key_Plus) << shift << 0u << false << 187;
        QTest::newRow("Ctrl+Shift+equals") << int(Qt::Key_Plus) << (shift | ctrl) << 21u << true << 187;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << pad << 86u << true << 107;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << 118u << true << 45;
        QTest::newRow("Shift+1") << int(Qt::Key_Exclam) << shift << 10u << true << 49;
        QTest::newRow("Shift+1, no scan code") << int(Qt::Key_Exclam) << shift << 0u << false << 49;
        // The character here is an ampersand, but scan code 10 is the one Shift+1 uses, so the
        // code is still 49.
        QTest::newRow("AZERTY 1 key") << int(Qt::Key_Ampersand) << 0 << 10u << true << 49;
        // Keypad 1 reports Key_1 yet must give 97, not 49, because the keypad modifier is set.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << pad << 87u << true << 97;
        QTest::newRow("Shift+minus") << int(Qt::Key_Underscore) << shift << 20u << true << 189;
        QTest::newRow("Shift+comma") << int(Qt::Key_Less) << shift << 59u << true << 188;
        QTest::newRow("Shift+full stop") << int(Qt::Key_Greater) << shift << 0u << false << 190;
        QTest::newRow("Shift+left bracket") << int(Qt::Key_BraceLeft) << shift << 34u << true << 219;
        QTest::newRow("Shift+backslash") << int(Qt::Key_Bar) << shift << 0u << false << 220;
        QTest::newRow("right bracket") << int(Qt::Key_BracketRight) << 0 << 35u << true << 221;
        QTest::newRow("Shift+Q") << int(Qt::Key_Q) << shift << 24u << true << 81;
        // Ctrl does not change a letter's code: Ctrl+K gives 75, the code of K itself.
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << ctrl << 45u << true << 75;
        // Backtab from Shift+Tab maps back to the Tab code 9.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << 23u << true << 9;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << pad << 104u << true << 13;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 22u << true << 8;
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 96u << true << 123;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 9u << true << 27;
        QTest::newRow("Space") << int(Qt::Key_Space) << shift << 65u << true << 32;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 117u << true << 34;
        // A key with no mapping and no scan code yields 0, which keyTable expects to map to None.
        QTest::newRow("unknown key") << int(Qt::Key_LaunchMail) << 0 << 0u << false << 0;
    }
    void keyCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(uint, scanCode);
        QFETCH(bool, evdev);
        QFETCH(int, code);
        // The four values go into keyCodeFor as one brace-initialised struct, in this order.
        QCOMPARE(keyCodeFor({qtKey, Qt::KeyboardModifiers(modifiers), scanCode, evdev}), code);
    }

    // "+" comes from Insert only; the equals/plus key sends "=" whatever the modifiers.
    void plusOnlyFromInsert()
    {
        const KeyContext connected{true, false, false};
        // Both stages run end to end. Shift+equals goes through keyCodeFor to 187, and keyAction
        // turns that into "=", never "+".
        const KeyAction shiftEquals = keyAction(keyCodeFor({Qt::Key_Plus, Qt::ShiftModifier, 21, true}), connected);
        QCOMPARE(shiftEquals.command, QByteArray("="));
        QCOMPARE(keyAction(keyCodeFor({Qt::Key_Insert, {}, 0, false}), connected).command, QByteArray("+"));
    }

    void firstKeyAfterAnUpload_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<KeyAction::Kind>("then");
        // The viewer is opened first only in the connected rows. The expected kind is what
        // keyAction alone gives for the code.
        QTest::newRow("connected, Q") << true << 81 << true << KeyAction::Kind::Disconnect;
        QTest::newRow("connected, Esc") << true << 27 << true << KeyAction::Kind::Disconnect;
        QTest::newRow("connected, 1") << true << 49 << true << KeyAction::Kind::Command;
        QTest::newRow("not connected, Space") << false << 32 << false << KeyAction::Kind::Connect;
    }
    void firstKeyAfterAnUpload()
    {
        QFETCH(bool, connected);
        QFETCH(int, code);
        QFETCH(bool, viewer);
        QFETCH(KeyAction::Kind, then);
        // With the third context field set, planKey must clear the pending view and keep the key
        // code, so the key still takes effect afterwards.
        const KeyPlan plan = planKey(code, {connected, false, true});
        QVERIFY(plan.clearViewPending);
        QCOMPARE(plan.openViewerFirst, viewer);
        QCOMPARE(plan.keyCode, code);
        QCOMPARE(plan.action.kind, then);

        // With that field clear, the same key plans neither extra step.
        const KeyPlan ordinary = planKey(code, {connected, false, false});
        QVERIFY(!ordinary.clearViewPending && !ordinary.openViewerFirst);
    }
};

QTEST_GUILESS_MAIN(TestKeyMap)
#include "TestKeyMap.moc"
