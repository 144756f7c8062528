#pragma once
// Why a formula cannot be read or evaluated, and where: the character (counted from 1) at which
// the fault begins.
#include <QString>

namespace Math {

struct Error {
    int position = 0; // 1-based; 0 when the fault is not at one character
    QString reason;

    bool ok() const { return reason.isEmpty(); }
    // "unknown function \"sine\" (at character 4)"; a fault of no one character is the reason alone.
    QString message() const
    {
        if (ok() || position <= 0)
            return reason;
        return QStringLiteral("%1 (at character %2)").arg(reason).arg(position);
    }
};

} // namespace Math
