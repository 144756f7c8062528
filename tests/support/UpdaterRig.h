#pragma once
// The firmware updater's logic on a scripted port, answered by the simulated dash's
// engine-control side (entered with EngineSide, as the main window does before lending the port).
#include "core/base/AppState.h"
#include "core/link/LinkBytes.h"
#include "core/port/ScriptedPort.h"
#include "core/work/MapUpdating.h"
#include "core/work/ServiceCommands.h"
#include "sim/EcuMemory.h"
#include "sim/SimDash.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingReviewer.h"
#include <QList>
#include <QTemporaryDir>

struct UpdaterRig {
    ScriptedPort port;
    AppState app;
    UpdaterPanes panes;
    RecordingPrompts prompts;
    SimDash dash;
    MapUpdating updating{app, panes, prompts};
    ServiceCommands service{updating};
    QList<int> bars; // every value Bar32 was given
    RecordingReviewer reviewer;
    QTemporaryDir backups;

    UpdaterRig()
    {
        app.MSComm1 = &port;
        port.setPortOpen(true);
        port.setByteInput();
        dash.feed(std::uint8_t(LinkBytes::EngineSide));
        port.setResponder([this](const QByteArray& b) { return dash.feed(b); });
        updating.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); };
        updating.burnOptions().reviewer = &reviewer;
        updating.burnOptions().backups = backups.path();
        updating.burnOptions().review = true;
        QObject::connect(&panes, &ProgPanes::barChanged, [this](int v) { bars.append(v); });
    }
    EcuMemory& ecu() { return *dash.handler<EcuMemory>(); }
    bool burnOffered() const { return panes.enabled(ProgPanes::Button::SENDecu_FILE); }
    bool saveOffered() const { return panes.enabled(ProgPanes::Button::save); }
};
