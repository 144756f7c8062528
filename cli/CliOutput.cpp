/*
 * Writes dashctl's output. Byte text goes unchanged to standard output, and messages go to
 * standard error. A progress line appears only on a terminal and is rewritten in place.
 * g_progressShown records that such a line is still open; error and note end it first, so their
 * text never lands on the progress line.
 */
#include "cli/CliOutput.h"

#include <QtGlobal>
#include <cstdio>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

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

bool stderrIsTerminal()
{
#if defined(Q_OS_UNIX)
    return ::isatty(STDERR_FILENO) == 1;
#elif defined(Q_OS_WIN)
    return ::_isatty(::_fileno(stderr)) != 0;
#else
    return false; // no progress line where a terminal cannot be told apart
#endif
}

void progress(const QString& message)
{
    if (!stderrIsTerminal())
        return;
    // "\r" returns to the start of the line and ESC[K clears what follows, so a shorter message
    // leaves no tail of a longer one.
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
