#pragma once
// dashctl log report FILE.KXL -o FILE.pdf: the viewer's run report of the decoded log, written
// without a display (the chart is drawn offscreen from the log).
#include <QStringList>

namespace ReportCommand {
// args after "log report"
int run(const QStringList& args);
} // namespace ReportCommand
