#pragma once
// UserPrompts for tests: records every box and beep, answers from queues.
#include "core/base/UserPrompts.h"
#include <QList>
#include <QStringList>

class RecordingPrompts : public UserPrompts {
public:
    struct Box {
        BoxIcon icon;
        QString text;
        QString detail;
    };
    QList<Box> boxes;
    int beeps = 0;
    QList<BoxAnswer> answers; // next answers to boxes; Ok / Yes / Discard when empty
    QList<std::optional<QString>> inputs; // next input-box answers; cancelled when empty
    QStringList openNames, saveNames, folderNames; // next file-dialog answers; cancelled when empty
    QStringList inputPrompts;
    QStringList dialogFolders; // the folder (or offered file) each file dialog started at

    BoxAnswer message(BoxIcon icon, const QString& text, BoxButtons buttons, const QString&,
                      const QString& detail) override
    {
        boxes.append({icon, text, detail});
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (buttons == BoxButtons::SaveDiscardCancel)
            return BoxAnswer::Discard;
        return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        inputPrompts.append(prompt);
        return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
    }
    void beep() override { ++beeps; }
    QString openFileName(const QString&, const QString&, const QString& folder) override
    {
        dialogFolders.append(folder);
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString saveFileName(const QString&, const QString&, const QString& folder) override
    {
        dialogFolders.append(folder);
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    QString folderName(const QString&, const QString&) override
    {
        return folderNames.isEmpty() ? QString() : folderNames.takeFirst();
    }
};
