#include "cli/CliOutput.h"

#include <cstdio>
#include <unistd.h>

namespace CliOutput {

namespace {
bool g_progressShown = false;
}

void out(const ByteText& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout); }

void outLine(const ByteText& line)
{
    out(line);
    std::fputc('\n', stdout);
}

void error(const QString& message)
{
    endProgress();
    std::fprintf(stderr, "dashctl: %s\n", message.toLocal8Bit().constData());
}

void note(const QString& message)
{
    endProgress();
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

bool stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void progress(const QString& message)
{
    if (!stderrIsTerminal())
        return;
    std::fprintf(stderr, "\r\033[K%s", message.toLocal8Bit().constData());
    std::fflush(stderr);
    g_progressShown = true;
}

void endProgress()
{
    if (!g_progressShown)
        return;
    std::fputc('\n', stderr);
    g_progressShown = false;
}

} // namespace CliOutput
