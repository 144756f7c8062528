#include "sim/DashSimulator.h"

#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <cstring>
#if defined(Q_OS_UNIX)
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <pty.h>
#else
#include <util.h> // openpty on the BSDs and macOS
#endif
#endif

// The pseudo-terminal: the only calls of the simulated dash that belong to one system. Where
// there are none (Windows) the simulated dash does not start and says why; pair two virtual
// COM ports there and run the dash on one of them instead.
namespace {
#if defined(Q_OS_UNIX)
bool openPty(int* master, int* slave, QString* path, QString* error)
{
    char name[256] = {};
    if (::openpty(master, slave, name, nullptr, nullptr) != 0) {
        *error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Raw both ways until the program sets its own terminal mode.
    termios tio;
    ::tcgetattr(*slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(*slave, TCSANOW, &tio);
    *path = QString::fromLocal8Bit(name);
    return true;
}
void closeFd(int fd) { ::close(fd); }
// Bytes the program sent, waiting at most ms for them; 0 when none came.
qsizetype readSome(int fd, unsigned char* buf, size_t size, int ms)
{
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, ms);
    if (ready <= 0 || !(p.revents & POLLIN))
        return 0;
    return qsizetype(::read(fd, buf, size));
}
qsizetype writeSome(int fd, const char* data, size_t size) { return qsizetype(::write(fd, data, size)); }
#else
bool openPty(int*, int*, QString*, QString* error)
{
    *error = QStringLiteral("this system offers no pseudo-terminals: pair two virtual COM ports and map Com1 to one");
    return false;
}
void closeFd(int) { }
qsizetype readSome(int, unsigned char*, size_t, int) { return 0; }
qsizetype writeSome(int, const char*, size_t)
{
    errno = EIO;
    return -1;
}
#endif
} // namespace

DashSimulator::DashSimulator() = default;

DashSimulator::~DashSimulator() { stop(); }

bool DashSimulator::start(QString* error)
{
    if (m_running)
        return true;
    // The simulator keeps the slave open so that the program may open and close it as often as
    // it likes.
    QString why;
    if (!openPty(&m_master, &m_slave, &m_slavePath, &why)) {
        if (error)
            *error = why;
        return false;
    }
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void DashSimulator::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        closeFd(m_master);
    if (m_slave >= 0)
        closeFd(m_slave);
    m_master = m_slave = -1;
}

void DashSimulator::pullCable()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    // Closing the master hangs up the slave: the program's reads fail.
    if (m_master >= 0)
        closeFd(m_master);
    if (m_slave >= 0)
        closeFd(m_slave);
    m_master = m_slave = -1;
}

void DashSimulator::withDash(const std::function<void(SimDash&)>& f)
{
    std::lock_guard lock(m_mutex);
    f(m_dash);
}

ByteText DashSimulator::received()
{
    std::lock_guard lock(m_mutex);
    return m_dash.received;
}

bool DashSimulator::waitForReceived(int n, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (received().size() >= n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return received().size() >= n;
}

void DashSimulator::run()
{
    unsigned char buf[4096];
    while (m_running) {
        const qsizetype n = readSome(m_master, buf, sizeof buf, 20);
        if (n <= 0)
            continue;
        ByteText out;
        bool paced = false, hangUp = false;
        {
            std::lock_guard lock(m_mutex);
            for (qsizetype i = 0; i < n; ++i)
                out += m_dash.feed(buf[i]);
            paced = m_dash.faults.paceAtBaud;
            hangUp = m_dash.hungUp;
        }
        if (hangUp) {
            // The line goes dead in the middle of an exchange, as a pulled cable does.
            m_running = false;
            closeFd(m_master);
            closeFd(m_slave);
            m_master = m_slave = -1;
            return;
        }
        send(out, paced);
    }
}

void DashSimulator::send(const ByteText& bytes, bool paced)
{
    const int chunk = paced ? 64 : int(bytes.size());
    // Paced against a schedule rather than chunk by chunk: a sleep that overshoots is made up
    // by the next one, so a long transfer keeps the line's rate.
    auto due = std::chrono::steady_clock::now();
    for (qsizetype at = 0; at < bytes.size() && m_running; at += chunk) {
        const ByteText part = bytes.mid(at, chunk);
        qsizetype done = 0;
        while (done < part.size() && m_running) {
            const qsizetype w = writeSome(m_master, part.constData() + done, size_t(part.size() - done));
            if (w > 0)
                done += w;
            else if (errno == EAGAIN || errno == EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                return;
        }
        if (paced) {
            due += std::chrono::microseconds(qint64(part.size()) * 10'000'000 / m_baud);
            std::this_thread::sleep_until(due);
        }
    }
}
