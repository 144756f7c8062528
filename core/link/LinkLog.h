#pragma once
// The debug lines of the programming link, as the programming windows' Text1 shows them and
// dashctl --verbose prints them. The firmware updater words its command echoes its own way.
#include "core/link/LinkListener.h"
#include <functional>

class LinkLog : public LinkListener {
public:
    enum class Style { Programmer, Updater };
    using Out = std::function<void(const ByteText&)>;

    // out receives every line; without it, override line().
    explicit LinkLog(Style style, Out out = {}) : m_style(style), m_out(std::move(out)) { }

    void commandEchoed(const EchoResult& r) override;
    void blockWritten(const WriteResult& r) override;
    void blockRead(const BlockReadReport& read) override;
    void burnBlockStarting(int n, int bar) override;
    void burnProgress(int) override { }
    void verifyStarted(const ByteText&) override { }
    void blockCompared(int n, int differsAt) override;
    void verifyFinished() override { }

protected:
    // A line (or lines, each ending in CR LF) of the log.
    virtual void line(const ByteText& text);
    // A line that reports a failure (the updater's Text1 turns red).
    virtual void failure(const ByteText& text) { line(text); }
    // The log is replaced by this text (the port is closed).
    virtual void replaceLog(const ByteText& text) { line(text); }

private:
    void updaterTimeOut(std::uint8_t cmd, int waiting);

    Style m_style;
    Out m_out;
};
