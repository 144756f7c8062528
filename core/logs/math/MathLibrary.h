#pragma once
// The user's math channels, one file shared by the viewer and dashctl:
// $XDG_CONFIG_HOME/Quarvelin/MathChannels.ini, UTF-8, one section per channel in the order shown:
//
//   [Slip]
//   Formula=([Whl RR]-[Speed])/[Speed]*100
//   Unit=%
//   Decimals=1
//
// Reading never gives up on a bad file: what can be read is kept and every line that cannot is
// reported with its number. Before a save replaces a file that did not read cleanly, the file is
// kept beside it (MathChannels.ini.bad, .bad2, ...), so nothing the user wrote is lost.
#include "core/base/ByteText.h"
#include <QList>
#include <QString>
#include <QStringList>

struct MathChannel {
    QString name; // as formulas and columns name it: Latin-1, no [ ] = @
    QString formula;
    QString unit;
    int decimals = 2; // 0..9

    bool operator==(const MathChannel&) const = default;
};

namespace MathLibrary {

inline constexpr int MaxDecimals = 9;

QString defaultPath();

struct Load {
    QList<MathChannel> channels;
    QStringList problems; // "line 7: ..." for each line that could not be used
    QString error; // the file exists and cannot be read
    bool ok() const { return error.isEmpty() && problems.isEmpty(); }
};
// A missing file is an empty library, not an error.
Load load(const QString& path);
Load parse(const QByteArray& text);

QByteArray text(const QList<MathChannel>& channels);
// Writes the library whole (QSaveFile); returns why it could not, or nothing.
QString save(const QString& path, const QList<MathChannel>& channels);

// Why a name cannot be used for a new channel beside these taken names (logged channels and the
// other math channels), or nothing.
QString nameProblem(const QString& name, const QStringList& taken);

// The number pattern of a channel's decimals ("0", "0.0", "0.00" ...).
QByteArray decimalsPattern(int decimals);
// A math channel's reading with its decimals; empty values stay blank.
ByteText formatValue(double value, int decimals);

} // namespace MathLibrary
