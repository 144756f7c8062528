#pragma once
// The programming link as a window shows it: the debug lines in Text1, each block read's section
// in the image or verify text, the image buttons and Bar32. The firmware updater's panes add
// the red Text1 of a failure and its flash and map sections.
#include "core/link/LinkLog.h"
#include "core/work/ProgPanes.h"
#include "core/work/UpdaterPanes.h"

class PanesListener : public LinkLog {
public:
    explicit PanesListener(ProgPanes& panes, Style style = Style::Programmer) : LinkLog(style), m_panes(panes) { }

    void blockRead(const BlockReadReport& read) override;
    void burnBlockStarting(int n, int bar) override;
    void burnProgress(int bar) override { m_panes.setBar(bar); }
    void verifyStarted(const ByteText& header) override;
    void verifyFinished() override;

    // The main read colours save (yellow) and SENDecu_FILE (red) when it enables them.
    bool colourButtonsOnRead = true;

protected:
    void line(const ByteText& text) override { m_panes.Text1.append(text); }
    void replaceLog(const ByteText& text) override { m_panes.Text1.set(text); }

private:
    ProgPanes& m_panes;
};

class UpdaterPanesListener : public PanesListener {
public:
    explicit UpdaterPanesListener(UpdaterPanes& panes);

    void blockRead(const BlockReadReport& read) override;

protected:
    void failure(const ByteText& text) override { m_upanes.failLine(text); }

private:
    UpdaterPanes& m_upanes;
};
