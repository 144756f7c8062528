#pragma once
// What the fixture files in tests/fixtures hold, shared by the program that writes them and the
// tests that read them.
#include "support/LogText.h"
#include <QDateTime>

namespace fixtures {

inline const QDateTime kUploadMoment(QDate(2026, 6, 14), QTime(14, 32, 7));
inline constexpr int kLaps = 3;

// Three good records, one with 33 tabs, one good record after it.
inline ByteText shortRecordLog()
{
    using namespace logtext;
    ByteText log = identification("QL1Cb1") + types(same("1")) + names(numbered("Ch"));
    for (int i = 0; i < 3; ++i)
        log += record(i, same(ByteText::number((i + 1) * 1000)));
    log += record(3, same("4000", 32));
    log += record(4, same("5000"));
    return log;
}

// A type line with channel 9's code outside 16 bits.
inline ByteText badTypeLog()
{
    using namespace logtext;
    QList<ByteText> codes = same("1");
    codes[9] = "70000";
    return identification("QL1Cb2") + types(codes) + names(numbered("Ch")) + record(0, same("100"));
}

} // namespace fixtures
