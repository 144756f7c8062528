#pragma once
// The stored port values (section "Properties": "Settings", "CommPort", "Handshaking", "Echo")
// and the port dialog's logic: what it selects when it opens and what OK applies and stores.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/port/SerialPort.h"
#include <QSettings>
#include <QStringList>

namespace PortPreferences {

inline const QStringList kSpeeds{QStringLiteral("500000"), QStringLiteral("115200"), QStringLiteral("38400"),
                                 QStringLiteral("19200")};
inline const QStringList kDataBits{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                   QStringLiteral("8")};
inline const QStringList kParities{QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None"),
                                   QStringLiteral("Mark"), QStringLiteral("Space")};
inline const QStringList kStopBits{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};

// Applies the stored values to the port at load, in order; a rejected value is reported in a
// warning box with its own message, and a rejected settings string stops the values after it.
void applyStored(QSettings& store, SerialPort& port, AppState& state, UserPrompts& prompts);

// What the dialog selects when it opens; -1 leaves a list without a selection.
struct Selection {
    int port = -1, speed = -1, parity = -1, dataBits = -1, stopBits = -1;
    int flow = 0;
    bool echo = false;
};
Selection selectionFor(const SerialPort& port, bool echoEnabled);
// The part of it read from the settings string alone.
Selection selectionFromSettings(const ByteText& settings);

// The dialog's choices as OK sees them: list positions (-1 none) and the two option choices.
struct Choices {
    int port = -1, speed = -1, parity = -1, dataBits = -1, stopBits = -1;
    int flow = 0;
    bool echo = false;
};
// OK: applies, stores and returns true when the dialog may close; a rejection is reported in a
// warning box and returns false.
bool applyChoices(const Choices& choices, QSettings& store, SerialPort& port, AppState& state, UserPrompts& prompts);

} // namespace PortPreferences
