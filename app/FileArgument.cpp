/*
 * Opens a file named on the command line in the window that handles its kind. windowFor picks the
 * window from the extension alone; open reports an unknown kind before it checks that the file
 * exists. It then opens the window without a link and hands the absolute path to whichever of the
 * three window types came back.
 */
#include "app/FileArgument.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/shell/MainWindow.h"
#include "ui/updater/FirmwareUpdater.h"
#include "ui/viewer/LogViewer.h"

#include <QFileInfo>

namespace FileArgument {

std::optional<BorrowingWindow> windowFor(const QString& path)
{
    // suffix() is the text after the last dot, so "run.old.kxl" gives "KXL" and is treated as a
    // log; a name with no dot gives an empty suffix and no window.
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext == QLatin1String("KXL"))
        return BorrowingWindow::Viewer;
    if (ext == QLatin1String("KXC"))
        return BorrowingWindow::Programmer;
    if (ext == QLatin1String("KXM"))
        return BorrowingWindow::Updater;
    return std::nullopt;
}

QWidget* open(MainWindow& main, UserPrompts& prompts, const QString& path)
{
    const QFileInfo file(path);
    const std::optional<BorrowingWindow> which = windowFor(path);
    if (!which) {
        prompts.message(BoxIcon::Exclamation, QStringLiteral("%1 cannot be opened here.").arg(file.fileName()),
                        BoxButtons::Ok, {},
                        QStringLiteral("The editor opens logs (*.KXL), configurations (*.KXC) and maps (*.KXM)."));
        return nullptr;
    }
    if (!file.isFile()) {
        prompts.message(BoxIcon::Exclamation, QStringLiteral("%1 cannot be opened.").arg(file.fileName()),
                        BoxButtons::Ok, {}, QStringLiteral("No such file: %1").arg(file.absoluteFilePath()));
        return nullptr;
    }
    // If the window is none of the three types, it is returned without loading anything.
    QWidget* window = main.openWithoutLink(*which);
    const QString name = file.absoluteFilePath();
    if (auto* viewer = qobject_cast<LogViewer*>(window))
        viewer->loading().openFile(name);
    else if (auto* programmer = qobject_cast<ConfigProgrammer*>(window))
        programmer->logic().openPath(name);
    else if (auto* updater = qobject_cast<FirmwareUpdater*>(window))
        updater->logic().openMapPath(name);
    return window;
}

} // namespace FileArgument
