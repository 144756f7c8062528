#pragma once
// The screen snapshot: the dash's 32 setup pages of 16 rows, read row by row into one text.
#include "core/base/AppState.h"
#include "core/link/ProgrammingLink.h"
#include "core/work/ProgPanes.h"
#include <QDateTime>
#include <functional>

class ScreenSnapshot {
public:
    ScreenSnapshot(ProgrammingLink& link, ProgPanes& panes) : m_link(link), m_panes(panes) { }

    // "Read Screens": the whole snapshot into Text_ID. Refused (false) while another workflow
    // waits on the dash.
    bool readScreens();
    // One row request ("$", "{" or "}"); its row goes into ScreenText. False on a time-out.
    bool ECU_Screen_CapTures(std::uint8_t request);

    // Rows that did not arrive in the last read.
    int missingRows() const { return m_missing; }

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    ProgrammingLink& m_link;
    ProgPanes& m_panes;
    int m_missing = 0;
    int m_firstMissingPage = 0, m_firstMissingRow = 0;
};
