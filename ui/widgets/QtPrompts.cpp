#include "ui/widgets/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QString plain(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }
QString titleOr(const QString& title) { return title.isEmpty() ? QApplication::applicationDisplayName() : title; }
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
    case BoxButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case BoxButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    default: return BoxAnswer::Ok;
    }
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOr(title), plain(prompt),
                                               QLineEdit::Normal, initial, &ok);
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
    // QFileDialog asks before overwriting an existing file.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titleOr(title), folder, qtFilter(filter));
}

QString QtPrompts::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2)
        out.append(parts[i]);
    return out.join(QLatin1String(";;"));
}
