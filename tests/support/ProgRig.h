#pragma once
// A programming window's state on a scripted port, for the exchange and workflow tests.
#include "core/base/AppState.h"
#include "core/link/ProgrammingLink.h"
#include "core/port/ScriptedPort.h"
#include "core/work/PanesListener.h"
#include "core/work/ProgPanes.h"
#include <QList>

struct ProgRig {
    ScriptedPort port;
    AppState app;
    ProgPanes panes;
    PanesListener listener{panes}; // what a programming window shows of an exchange
    QList<int> bars; // every value Bar32 was given

    ProgRig()
    {
        app.MSComm1 = &port;
        port.setPortOpen(true);
        port.setByteInput();
        QObject::connect(&panes, &ProgPanes::barChanged, [this](int v) { bars.append(v); });
    }
};

// A 258-byte block reply: data, checksum (the right one plus skew), command byte.
inline QByteArray blockReply(const QByteArray& data, int cmd, int skew = 0)
{
    int sum = 0;
    for (char c : data)
        sum += quint8(c);
    QByteArray r = data;
    r += char((sum + skew) & 0xFF);
    r += char(cmd);
    return r;
}

inline QByteArray counting(int start = 0)
{
    QByteArray d;
    for (int i = 0; i < 256; ++i)
        d += char((start + i) & 0xFF);
    return d;
}
