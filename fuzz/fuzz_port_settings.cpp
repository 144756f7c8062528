// The port's settings string: a string that parses writes back to a string that parses the same.
#include "core/port/PortPreferences.h"
#include "core/port/PortSettings.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteText text(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto parsed = parsePortSettings(text, &error);
    if (parsed) {
        QString again;
        const auto round = parsePortSettings(parsed->text(), &again);
        if (!round || *round != *parsed)
            std::abort();
    } else if (error.isEmpty()) {
        std::abort(); // a refusal always says why
    }
    (void)PortPreferences::selectionFromSettings(text);
    return 0;
}
