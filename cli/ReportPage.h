#pragma once
// The run report's page is drawn with the viewer's chart, which lives with the windows; dashctl
// is linked with app/ReportPage.cpp, which defines these, so that cli itself uses core only.
#include "core/base/ByteText.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

namespace ReportPage {

// The application object the report needs: a GUI one, offscreen, with or without a display.
std::unique_ptr<QCoreApplication> application(int& argc, char** argv);

// Decodes the log, draws its chart as the viewer shows a log it has just loaded and writes the
// one-page report. Empty when written, else why not ("Record 57 has ..." or the file's error);
// decodeFailed tells the two apart.
QString write(const QString& title, const ByteText& dataLog, const QString& pdfPath, bool& decodeFailed);

} // namespace ReportPage
