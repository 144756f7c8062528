#pragma once
// The simulated dash's logic: bytes in, bytes out, no threads and no devices. DashSimulator
// carries it over a pseudo-terminal; tests may drive it directly.
#include "core/base/ByteText.h"
#include "sim/SimHandler.h"
#include <array>
#include <chrono>
#include <memory>
#include <vector>

struct SimFaults {
    bool silent = false; // answer nothing at all
    int strayBytes = 0; // add this many stray bytes to the next answer
    int shortBy = 0; // drop this many bytes from the end of the next answer
    bool hangUp = false; // the cable is pulled at the dash's end instead of the next answer
    int after = 0; // let this many answers through untouched before the faults above act
    bool paceAtBaud = false; // send bytes no faster than the line would carry them
};

class SimDash {
public:
    SimDash();
    ~SimDash();

    // One byte from the PC; returns what the dash sends back.
    ByteText feed(std::uint8_t byte);
    ByteText feed(const ByteText& bytes);
    // Power off and on: transfers under way are gone, memories and faults stay.
    void switchOffAndOn();

    // The live display: four 16-character lines and the status bytes of every 70-byte frame.
    std::array<ByteText, 4> lines;
    std::uint8_t status = 0x80; // bit 7: logger offered; bit 5: programming mode (red display)
    std::uint8_t page = 0;
    std::uint8_t row = 0;
    std::uint8_t flags = 0; // bit 0: recording
    ByteText frame() const; // the 70-byte reply
    void setLine(int index, const ByteText& text);

    SimFaults faults;
    bool hungUp = false; // the hang-up fault has acted: the carrier closes the line
    ByteText received; // every byte the PC has sent, in order

    void addHandler(std::unique_ptr<SimHandler> handler);
    template <class T> T* handler() const
    {
        for (const auto& h : m_handlers)
            if (auto* t = dynamic_cast<T*>(h.get()))
                return t;
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<SimHandler>> m_handlers;
    SimHandler* m_holder = nullptr;
    std::chrono::steady_clock::time_point m_lastByte;
    static constexpr std::chrono::milliseconds HoldTimeout{100};
};
