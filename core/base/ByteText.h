#pragma once
// Everything exchanged with the dash and every file is single-byte text: one byte per
// character, codes 0..255. It is held as QByteArray in all logic; Latin-1 is used only
// where a widget shows it.
#include <QByteArray>
#include <QString>
#include <initializer_list>

using ByteText = QByteArray;

inline constexpr char CRLF[] = "\r\n";
inline constexpr char TAB = '\t';

// Widget boundary: a byte text shown in a widget, and a widget's text taken back.
inline QString toDisplay(const ByteText& text) { return QString::fromLatin1(text); }
inline ByteText fromDisplay(const QString& text) { return text.toLatin1(); }

// Lines joined by CR LF, no CR LF after the last one.
ByteText joinLines(std::initializer_list<const char*> lines);
