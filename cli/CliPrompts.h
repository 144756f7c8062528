#pragma once
// UserPrompts for the command line: nothing is asked. Messages go to standard error, file
// dialogs answer with the names the command was given, input boxes are cancelled.
#include "core/base/UserPrompts.h"
#include <QStringList>

class CliPrompts : public UserPrompts {
public:
    QStringList openNames, saveNames;
    QStringList messages; // every box's text, in order

    BoxAnswer message(BoxIcon icon, const QString& text, BoxButtons buttons, const QString&,
                      const QString& detail) override;
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override { }
    QString openFileName(const QString&, const QString&, const QString&) override
    {
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString saveFileName(const QString&, const QString&, const QString&) override
    {
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    QString folderName(const QString&, const QString&) override { return {}; }
};
