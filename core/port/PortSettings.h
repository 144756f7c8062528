#pragma once
// The port's settings string "speed,parity,data bits,stop bits", e.g. 500000,n,8,1.
#include "core/base/ByteText.h"
#include <QString>
#include <optional>

struct PortSettings {
    qint32 baud = 500000;
    char parity = 'n'; // e, m, n, o or s
    int dataBits = 8; // 4..8
    ByteText stopBits = "1"; // "1", "1.5" or "2"

    ByteText text() const; // parity in lower case
    bool operator==(const PortSettings&) const = default;
};

// Strict parse; on failure returns nothing and sets *error to a message for the user.
std::optional<PortSettings> parsePortSettings(const ByteText& text, QString* error);
