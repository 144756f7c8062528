#include "sim/DashSimulator.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

DashSimulator::DashSimulator() = default;

DashSimulator::~DashSimulator() { stop(); }

bool DashSimulator::start(QString* error)
{
    if (m_running)
        return true;
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        if (error)
            *error =
                QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Raw both ways until the program sets its own terminal mode; the simulator keeps the slave
    // open so that the program may open and close it as often as it likes.
    termios tio;
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    m_slavePath = QString::fromLocal8Bit(name);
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
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

void DashSimulator::pullCable()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    // Closing the master hangs up the slave: the program's reads fail.
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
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
        pollfd p{m_master, POLLIN, 0};
        const int ready = ::poll(&p, 1, 20);
        if (ready <= 0 || !(p.revents & POLLIN))
            continue;
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        ByteText out;
        bool paced = false, hangUp = false;
        {
            std::lock_guard lock(m_mutex);
            for (ssize_t i = 0; i < n; ++i)
                out += m_dash.feed(buf[i]);
            paced = m_dash.faults.paceAtBaud;
            hangUp = m_dash.hungUp;
        }
        if (hangUp) {
            // The line goes dead in the middle of an exchange, as a pulled cable does.
            m_running = false;
            ::close(m_master);
            ::close(m_slave);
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
            const ssize_t w = ::write(m_master, part.constData() + done, size_t(part.size() - done));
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
