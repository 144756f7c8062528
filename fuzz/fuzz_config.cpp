// The configuration file reader and the section parser over arbitrary bytes: the file's bytes
// become the image text, and each of the eight sections is parsed from it and from the raw
// bytes. A parse reports either all 256 values or why it refused them, never both.
#include "core/config/ConfigImage.h"
#include "core/link/ProgrammingLink.h"
#include <cstdint>
#include <cstdlib>

namespace {

void check(const ConfigImage::SectionParse& p)
{
    // A refusal may come after all 256 values (one value too many), never a success before them.
    if ((p.ok && p.count != 256) || p.ok != p.error.isEmpty() || p.count < 0 || p.count > 256)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteText raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const ByteText text = ConfigImage::textFromFileBytes(raw);
    if (!text.isEmpty() && !text.endsWith(CRLF))
        std::abort();

    for (int n = 1; n <= 8; ++n) {
        check(ConfigImage::parseSection(text, startMarker(n), endMarker(n)));
        check(ConfigImage::parseSection(raw, startMarker(n), endMarker(n)));
    }
    // Markers taken from the input itself reach the corners of the marker search.
    if (size > 4) {
        const qsizetype cut = qsizetype(data[0] % 8) + 1;
        check(ConfigImage::parseSection(raw.mid(1 + cut), raw.mid(1, cut), raw.mid(1, cut / 2 + 1)));
    }
    if (const auto img = ConfigImage::parseImage(text); img.ok != img.error.isEmpty() || img.ok != (img.section == 0))
        std::abort();
    if (const auto s = ConfigImage::summary(text); s && s->size() > text.size())
        std::abort();
    return 0;
}
