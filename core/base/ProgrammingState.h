#pragma once
// Programming state shared by the configuration programmer and the firmware updater.
#include "core/base/ByteText.h"
#include <QString>
#include <array>
#include <cstdint>

struct ProgrammingState {
    bool LinkFail = false; // set by any time-out; block exchanges skip while set
    std::array<std::uint8_t, 258> IOmemBuf{}; // a section parsed out of the image text (0..255 data)
    ByteText DashDescription; // identity, 16 characters
    ByteText SetupType; // 9 characters
    ByteText ProgramType; // 8 characters
    ByteText DashID; // 16 characters

    // After a failed burn: the backup that puts the dash back as it was. Every programming window
    // shows it, whenever it opens, until a burn to the dash succeeds.
    QString RestoreWith;

    // Screen snapshot: the row of the current page that the next reply belongs to, and the
    // pages read so far.
    std::int16_t ScreenRowNo = 1;
    ByteText ScreenText;
};
