#pragma once
// Answers every write to a ScriptedPort from the fuzz input, so that the real exchanges read
// replies of every shape. One control byte per reply picks its shape; the bytes follow it. The
// reply length is taken from what the exchange told the port to expect (its read length), so
// whole replies are easy to reach and short, long and silent ones are one control value away.
// Once the input is used up, the dash is silent and the exchanges end on their time-outs.
#include "core/base/ByteText.h"
#include "core/port/ScriptedPort.h"
#include <QCoreApplication>
#include <cstdint>

class FuzzReplies {
public:
    FuzzReplies(ScriptedPort& port, const std::uint8_t* data, std::size_t size)
        : m_port(port), m_data(data), m_size(size)
    {
        port.setResponder([this](const ByteText& written) { return next(written); });
    }

    bool exhausted() const { return m_at >= m_size; }
    std::uint8_t takeByte() { return m_at < m_size ? m_data[m_at++] : 0; }
    ByteText take(std::size_t n)
    {
        n = std::min(n, m_size - m_at);
        const ByteText b(reinterpret_cast<const char*>(m_data + m_at), qsizetype(n));
        m_at += n;
        return b;
    }

    ByteText next(const ByteText& written)
    {
        if (exhausted())
            return {};
        const std::uint8_t control = takeByte();
        const int expected = std::max(m_port.readLength(), 1);
        switch (control % 8) {
        case 0: return {}; // silence
        case 1: return take(std::size_t(expected - 1)); // one short
        case 2: return take(std::size_t(expected + 1)); // one too many
        case 3: return take(control / 8 + 1); // any short piece
        case 4: { // the written bytes echoed, then input (echoes of command bytes pass)
            ByteText b = written.left(expected);
            b += take(std::size_t(expected - b.size()));
            return b;
        }
        case 5: { // a block with a good checksum in front of its last byte
            ByteText b = take(std::size_t(expected));
            if (b.size() >= 2) {
                unsigned sum = 0;
                for (qsizetype i = 0; i + 2 < b.size(); ++i)
                    sum += std::uint8_t(b[i]);
                b[b.size() - 2] = char(sum & 0xFF);
            }
            return b;
        }
        default: return take(std::size_t(expected));
        }
    }

private:
    ScriptedPort& m_port;
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Objects with timers need an application object; one for the whole run.
inline void fuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
