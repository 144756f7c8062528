#pragma once
// The live side of the dash: connection bytes and the one-character commands, each command
// answered by a 70-byte frame.
#include "sim/SimHandler.h"

class LiveScreens : public SimHandler {
public:
    explicit LiveScreens(SimDash& dash) : m_dash(dash) {}
    bool accepts(std::uint8_t byte) const override;
    bool feed(std::uint8_t byte, ByteText& out) override;

private:
    SimDash& m_dash;
};
