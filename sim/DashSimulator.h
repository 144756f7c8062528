#pragma once
// The simulated dash on the master side of a pseudo-terminal, on a thread of its own. The
// program under test opens devicePath() as it would open a real serial port.
#include "sim/SimDash.h"
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class DashSimulator {
public:
    DashSimulator();
    ~DashSimulator();
    DashSimulator(const DashSimulator&) = delete;
    DashSimulator& operator=(const DashSimulator&) = delete;

    // Opens the pseudo-terminal and starts answering. False with *error on failure.
    bool start(QString* error = nullptr);
    void stop();
    bool running() const { return m_running; }
    QString devicePath() const { return m_slavePath; }
    // The cable is pulled: the pseudo-terminal closes under the program.
    void pullCable();

    // The line speed used for pacing (bytes × 10 / baud seconds).
    void setBaud(int baud) { m_baud = baud; }

    // Runs f on the dash's state, safely against the simulator thread.
    void withDash(const std::function<void(SimDash&)>& f);
    ByteText received(); // every byte the PC has sent so far
    // Waits up to ms for the PC to have sent at least n bytes.
    bool waitForReceived(int n, int ms);

private:
    void run();
    void send(const ByteText& bytes, bool paced);

    SimDash m_dash;
    std::mutex m_mutex;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_baud{500000};
    int m_master = -1, m_slave = -1;
    QString m_slavePath;
};
