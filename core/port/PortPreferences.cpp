/*
 * Reads the port values stored in the Properties group and applies them to the port. It also turns
 * the port's current state into dialog selections, and the dialog's choices back into port values
 * and stored keys. Each rejected value is shown to the user in a warning box whose second line
 * says where the value came from. applyStored runs at load. selectionFor and applyChoices work as
 * a pair around the dialog: both map list positions through the same kSpeeds, kParities, kDataBits
 * and kStopBits lists.
 */
#include "core/port/PortPreferences.h"
#include "core/base/StoredText.h"

namespace PortPreferences {

namespace {
const char* const kGroup = "Properties/";
// Builds the full settings key, so "Settings" becomes "Properties/Settings".
QString key(const char* name) { return QLatin1String(kGroup) + QLatin1String(name); }

// Where a rejected stored value was found, for the line below the box's text.
QString where(const QSettings& store, const char* name)
{
    return QStringLiteral("Key %1 in section [Properties] of %2").arg(QLatin1String(name), store.fileName());
}

void warn(UserPrompts& prompts, const PortResult& r)
{
    prompts.message(BoxIcon::Exclamation, r.message, BoxButtons::Ok, {}, r.reason);
}

// The stored text of a key, trimmed; nothing, after a warning, when the value is not text.
std::optional<QString> stored(QSettings& store, const char* name, UserPrompts& prompts)
{
    const std::optional<QString> text = storedText(store, key(name));
    if (!text) {
        warn(prompts, PortResult::failure(QStringLiteral("The stored %1 value is not text").arg(QLatin1String(name)),
                                          where(store, name)));
        return std::nullopt;
    }
    return text->trimmed();
}

bool toInt(const QString& text, int* out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        *out = v;
    return ok;
}
} // namespace

void applyStored(QSettings& store, SerialPort& port, AppState& state, UserPrompts& prompts)
{
    // An empty or missing value is skipped; anything rejected is reported with where it was found.
    auto reject = [&](const PortResult& r, const char* name) {
        // A result that carries its own reason keeps it; otherwise the key and the settings file
        // are given as the reason.
        warn(prompts, r.reason.isEmpty() ? PortResult::failure(r.message, where(store, name)) : r);
    };
    const std::optional<QString> settings = stored(store, "Settings", prompts);
    // A Settings value that is not text also stops the load, after its warning.
    if (!settings)
        return;
    if (!settings->isEmpty()) {
        const PortResult r = port.setSettings(fromDisplay(*settings));
        // A settings string the port refuses stops the load, so CommPort, Handshaking and Echo are
        // not applied on top of it.
        if (!r) {
            reject(r, "Settings");
            return;
        }
    }
    // A value that is not text has already been warned about and counts as empty here, so it is
    // skipped without a second box.
    const QString number = stored(store, "CommPort", prompts).value_or(QString());
    if (!number.isEmpty()) {
        int n = 0;
        const PortResult r =
            toInt(number, &n)
                ? port.setCommPort(n)
                : PortResult::failure(QStringLiteral("The stored port number \"%1\" is not a number").arg(number));
        if (!r)
            reject(r, "CommPort");
    }
    const QString flow = stored(store, "Handshaking", prompts).value_or(QString());
    if (!flow.isEmpty()) {
        int code = 0;
        const PortResult r =
            toInt(flow, &code)
                ? port.setHandshaking(code)
                : PortResult::failure(QStringLiteral("The stored flow control \"%1\" is not a number").arg(flow));
        if (!r)
            reject(r, "Handshaking");
    }
    const QString echo = stored(store, "Echo", prompts).value_or(QString());
    // Echo accepts True or False in any case. An empty value leaves EchoEnabled as it was.
    if (echo.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        state.EchoEnabled = true;
    else if (echo.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        state.EchoEnabled = false;
    else if (!echo.isEmpty())
        reject(PortResult::failure(QStringLiteral("The stored echo value \"%1\" is not True or False").arg(echo)),
               "Echo");
}

Selection selectionFromSettings(const ByteText& s)
{
    Selection sel;
    // A dot can only come from the stop bits "1.5", which is two characters longer than "1" or
    // "2". k shifts every position counted from the end by that amount.
    const int k = s.contains('.') ? 2 : 0;
    const int l = int(s.size());
    auto at = [&](int pos) -> char { return pos >= 1 && pos <= l ? s[pos - 1] : '\0'; }; // counted from 1
    // Positions are counted from the end. For "115200,n,8,1" (12 characters, k 0) the speed is the
    // first 6 characters, the parity letter is character 8 and the data bits are character 10. For
    // "115200,n,8,1.5" the same places shift by 2. A speed that is not in kSpeeds gives -1.
    if (l - k - 6 >= 0)
        sel.speed = int(kSpeeds.indexOf(toDisplay(s.left(l - k - 6))));
    switch (at(l - k - 4)) {
    case 'e': sel.parity = 0; break;
    case 'o': sel.parity = 1; break;
    case 'n': sel.parity = 2; break;
    case 'm': sel.parity = 3; break;
    case 's': sel.parity = 4; break;
    default: sel.parity = -1; break;
    }
    const char bits = at(l - k - 2);
    // at gives '\0' outside the string, and that leaves dataBits at -1.
    sel.dataBits = bits ? int(kDataBits.indexOf(QString(QLatin1Char(bits)))) : -1;
    sel.stopBits = int(kStopBits.indexOf(toDisplay(s.right(1 + k))));
    return sel;
}

Selection selectionFor(const SerialPort& port, bool echoEnabled)
{
    Selection sel = selectionFromSettings(port.settings());
    // Com numbers 1..16 become list positions 0..15; any other number selects no port.
    sel.port = port.commPort() >= 1 && port.commPort() <= 16 ? port.commPort() - 1 : -1;
    sel.flow = port.handshaking();
    sel.echo = echoEnabled;
    return sel;
}

bool applyChoices(const Choices& c, QSettings& store, SerialPort& port, AppState& state, UserPrompts& prompts)
{
    // Echo is set before anything can fail, so a refused choice still leaves the new echo in
    // effect, though it is not stored.
    state.EchoEnabled = c.echo;
    const int oldPort = port.commPort();
    const int newPort = c.port + 1;
    // Changing the Com number of an open port closes the port, switches the number, and reopens
    // the port on the new number.
    if (newPort != oldPort) {
        const bool wasOpen = port.portOpen();
        PortResult r;
        if (wasOpen)
            port.setPortOpen(false);
        r = port.setCommPort(newPort);
        if (r && wasOpen)
            r = port.setPortOpen(true);
        if (!r) {
            warn(prompts, r);
            // Restores the previous Com number after a refusal.
            port.setCommPort(oldPort);
            return false;
        }
    }
    auto pick = [](const QStringList& list, int i) { return i >= 0 && i < list.size() ? list[i] : QString(); };
    const QString parity = pick(kParities, c.parity);
    // Example: speed 115200, parity None, 8 data bits and 1 stop bit give "115200,N,8,1". A
    // position outside its list gives an empty field.
    const ByteText settings =
        fromDisplay(pick(kSpeeds, c.speed).trimmed() + QLatin1Char(',') + parity.left(1) + QLatin1Char(',') +
                    pick(kDataBits, c.dataBits).trimmed() + QLatin1Char(',') + pick(kStopBits, c.stopBits).trimmed());
    if (const PortResult r = port.setSettings(settings); !r) {
        warn(prompts, r);
        return false;
    }
    if (const PortResult r = port.setHandshaking(c.flow); !r) {
        warn(prompts, r);
        return false;
    }
    // Values are stored only after every one of them was accepted, and sync writes them out at
    // once.
    store.setValue(key("Settings"), toDisplay(port.settings()));
    store.setValue(key("CommPort"), QString::number(port.commPort()));
    store.setValue(key("Handshaking"), QString::number(port.handshaking()));
    store.setValue(key("Echo"), state.EchoEnabled ? QStringLiteral("True") : QStringLiteral("False"));
    store.sync();
    return true;
}

} // namespace PortPreferences
