#include "sim/SimDash.h"
#include "sim/ConfigMemory.h"
#include "sim/EcuMemory.h"
#include "sim/LiveScreens.h"
#include "sim/LogUploadSim.h"

#include <algorithm>

SimDash::SimDash()
{
    setLine(0, "<--------------->");
    setLine(1, "  QUARVELIN DASH");
    setLine(2, "   Data Screen 1");
    setLine(3, "<--------------->");
    // First the engine-control side: it takes EngineSide and LiveLink, and between them the updater's
    // command bytes, which the configuration side answers otherwise.
    addHandler(std::make_unique<EcuMemory>(*this));
    // UploadLast and UploadAll start an upload, whatever the live screens would make of them; while it runs
    // the upload holds the stream.
    addHandler(std::make_unique<LogUploadSim>());
    // Before the live screens: the snapshot requests are printable bytes too.
    addHandler(std::make_unique<ConfigMemory>(*this));
    addHandler(std::make_unique<LiveScreens>(*this));
}

SimDash::~SimDash() = default;

void SimDash::setLine(int index, const ByteText& text)
{
    ByteText line = text.left(16);
    line.append(16 - line.size(), ' ');
    lines[size_t(index)] = line;
}

ByteText SimDash::frame() const
{
    ByteText f;
    for (const ByteText& line : lines)
        f += line;
    f += char(status);
    f += char(page);
    f += char(row);
    f += char(flags);
    f += '\0';
    f += '\0';
    return f;
}

void SimDash::addHandler(std::unique_ptr<SimHandler> handler) { m_handlers.push_back(std::move(handler)); }

ByteText SimDash::feed(std::uint8_t byte)
{
    received += char(byte);
    ByteText out;
    // A dash gives up on a transfer the PC abandoned: after a pause the stream is free again.
    const auto now = std::chrono::steady_clock::now();
    if (m_holder && now - m_lastByte > HoldTimeout && m_holder->abandoned())
        m_holder = nullptr;
    m_lastByte = now;
    SimHandler* target = m_holder;
    if (!target)
        for (const auto& h : m_handlers)
            if (h->accepts(byte)) {
                target = h.get();
                break;
            }
    if (target)
        m_holder = target->feed(byte, out) ? target : nullptr;
    if (faults.after > 0 && !out.isEmpty()) {
        --faults.after;
        return out;
    }
    if (faults.hangUp && !out.isEmpty()) {
        faults.hangUp = false;
        hungUp = true;
        return {};
    }
    if (faults.silent)
        return {};
    if (faults.shortBy > 0 && !out.isEmpty()) {
        out.chop(std::min<qsizetype>(faults.shortBy, out.size()));
        faults.shortBy = 0;
    }
    if (faults.strayBytes > 0 && !out.isEmpty()) {
        out.prepend(ByteText(faults.strayBytes, '\x55'));
        faults.strayBytes = 0;
    }
    return out;
}

void SimDash::switchOffAndOn()
{
    m_holder = nullptr;
    for (const auto& h : m_handlers)
        h->restarted();
}

ByteText SimDash::feed(const ByteText& bytes)
{
    ByteText out;
    for (char c : bytes)
        out += feed(std::uint8_t(c));
    return out;
}
