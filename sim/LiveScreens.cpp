#include "sim/LiveScreens.h"
#include "sim/SimDash.h"

bool LiveScreens::accepts(std::uint8_t byte) const
{
    // Printable command characters, Tab, Delete and the connection bytes.
    return (byte >= 0x20 && byte <= 0x7f) || byte == 9 || byte == 252 || byte == 253;
}

bool LiveScreens::feed(std::uint8_t byte, ByteText& out)
{
    switch (byte) {
    case '*': // PC connected
    case 252: // PC takes the live link
    case 253: // PC goes to the engine-control side
    case 'q': // PC disconnected
    case '!': // reboot
        return false;
    default:
        out += m_dash.frame();
        return false;
    }
}
