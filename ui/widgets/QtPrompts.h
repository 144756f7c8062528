/*
 * Puts the UserPrompts interface onto Qt's dialogs. Empty titles get the application's title, and
 * filters use the program's pipe-separated caption|pattern form.
 */
#pragma once
// UserPrompts with Qt's dialogs.
#include "core/base/UserPrompts.h"

class QWidget;

class QtPrompts : public UserPrompts {
public:
    // An empty detail leaves the box without informative text, and YesNo boxes default to No.
    BoxAnswer message(BoxIcon icon, const QString& text, BoxButtons buttons = BoxButtons::Ok, const QString& title = {},
                      const QString& detail = {}) override;
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& initial = {}) override;
    void beep() override;
    QString openFileName(const QString& title, const QString& filter, const QString& folder = {}) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& folder = {}) override;
    QString folderName(const QString& title, const QString& folder = {}) override;

    // "LOG files (*.KXL)|*.KXL|Text files (*.txt)|*.txt" to Qt's "LOG files (*.KXL);;Text files (*.txt)".
    static QString qtFilter(const QString& filter);
};
