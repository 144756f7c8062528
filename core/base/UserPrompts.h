#pragma once
// Message boxes, input box, beep and file dialogs behind one small interface, so that
// workflows are tested without modal dialogs.
#include <QString>
#include <optional>

enum class BoxIcon { None, Information, Exclamation, Stop, Question };
// SaveDiscardCancel: the question asked before closing a window with unsaved work.
enum class BoxButtons { Ok, YesNo, OkCancel, SaveDiscardCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No, Save, Discard };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // detail: an extra line shown below the box's own text (the operating system's reason).
    virtual BoxAnswer message(BoxIcon icon, const QString& text, BoxButtons buttons = BoxButtons::Ok,
                              const QString& title = {}, const QString& detail = {}) = 0;
    // A one-line input box; nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& initial = {}) = 0;
    virtual void beep() = 0;
    // An empty name means the user cancelled. folder: where the dialog starts; a save dialog
    // given a file's path starts in its folder and offers its name.
    virtual QString openFileName(const QString& title, const QString& filter, const QString& folder = {}) = 0;
    // The extension of the chosen filter is added to a name typed without one.
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& folder = {}) = 0;
    // A folder to choose; an empty name means the user cancelled.
    virtual QString folderName(const QString& title, const QString& folder = {}) = 0;
};
