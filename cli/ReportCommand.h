#pragma once
// dashctl log report FILE.KXL -o FILE.pdf: the viewer's one-page run report, written without a
// display (the chart is drawn offscreen).
#include <QStringList>

namespace ReportCommand {
// args after "log report"
int run(const QStringList& args);
} // namespace ReportCommand
