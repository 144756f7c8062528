/*
 * Shows the program's prompts as Qt modal dialogs parented to whichever window is active. Texts
 * have CRLF breaks turned into plain newlines, and an empty title is replaced by the application's
 * own title. Message boxes turn the caller's icon and button choice into Qt's and map the pressed
 * button back to a BoxAnswer. File filters arrive as alternating caption|pattern parts: the open
 * dialog gets them joined for Qt, while the save dialog uses FileFilter to add the extension of
 * the chosen kind to the typed name.
 */
#include "ui/widgets/QtPrompts.h"
#include "core/base/FileFilter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// Texts written with Windows CRLF breaks would otherwise show the carriage return; after this each
// break is a single newline.
QString plain(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }
QString titleOr(const QString& title) { return title.isEmpty() ? QStringLiteral("Quarvelin Dash Editor") : title; }
} // namespace

BoxAnswer QtPrompts::message(BoxIcon icon, const QString& text, BoxButtons buttons, const QString& title,
                             const QString& detail)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOr(title));
    box.setText(plain(text));
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    switch (icon) {
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case BoxIcon::None: break;
    }
    switch (buttons) {
    case BoxButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case BoxButtons::YesNo: // every yes-or-no here replaces or erases something: No unless chosen
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case BoxButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case BoxButtons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // Any button without a case of its own, Ok included, comes back as BoxAnswer::Ok.
    switch (box.exec()) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    case QMessageBox::Save: return BoxAnswer::Save;
    case QMessageBox::Discard: return BoxAnswer::Discard;
    default: return BoxAnswer::Ok;
    }
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOr(title), plain(prompt),
                                               QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, so a caller can tell it apart from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

void QtPrompts::beep() { QApplication::beep(); }

QString QtPrompts::openFileName(const QString& title, const QString& filter, const QString& folder)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titleOr(title), folder, qtFilter(filter));
}

QString QtPrompts::saveFileName(const QString& title, const QString& filter, const QString& folder)
{
    QFileDialog dialog(QApplication::activeWindow(), titleOr(title), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // kinds holds the captions in filter order, so a caption's index in kinds is the index
    // FileFilter::extension expects.
    const QStringList kinds = FileFilter::captions(filter);
    dialog.setNameFilters(kinds);
    // A name typed without an extension gets the chosen kind's, so the file shows up in the
    // open dialog's filter; the dialog asks before overwriting under that full name.
    dialog.setDefaultSuffix(FileFilter::extension(filter, 0));
    // Choosing another kind in the dialog swaps the suffix that is added to a bare name, so the
    // second kind's extension follows the second caption.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& kind) {
        dialog.setDefaultSuffix(FileFilter::extension(filter, int(kinds.indexOf(kind))));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString typed = dialog.selectedFiles().constFirst();
    // A platform dialog may pass the name back as typed.
    const QString name = FileFilter::withExtension(
        typed, FileFilter::extension(filter, int(kinds.indexOf(dialog.selectedNameFilter()))));
    // The name differs from the typed one only when withExtension added an extension, and the
    // dialog's own overwrite question never covered that longer name, so this asks it here. Any
    // answer but Yes gives an empty name, the same result as Cancel.
    if (name != typed && QFileInfo::exists(name) &&
        message(BoxIcon::Exclamation, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
                BoxButtons::YesNo, titleOr(title)) != BoxAnswer::Yes)
        return {};
    return name;
}

QString QtPrompts::folderName(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titleOr(title), folder);
}

// For example, "A (*.a)|*.a|B (*.b)|*.b" becomes "A (*.a);;B (*.b)".
QString QtPrompts::qtFilter(const QString& filter) { return FileFilter::captions(filter).join(QLatin1String(";;")); }
