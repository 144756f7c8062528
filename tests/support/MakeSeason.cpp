// Writes a generated season of kept logs into a folder, for trying the Library window (and for
// the README's picture of it):
//   make_season DIR [COUNT]
#include "support/SeasonLogs.h"
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [count]\n", argv[0]);
        return 2;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : 12;
    const QStringList written = season::writeSeason(QString::fromLocal8Bit(argv[1]), count);
    std::printf("%lld logs written\n", static_cast<long long>(written.size()));
    return written.size() == count ? 0 : 1;
}
