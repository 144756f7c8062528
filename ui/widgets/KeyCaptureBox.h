#pragma once
// The small box that keeps the keyboard on the main window and shows the last key code. It
// never claims a shortcut (a line edit would take Ctrl+C for copy), so the menu's shortcuts work
// while it has the focus.
#include <QEvent>
#include <QLineEdit>

class KeyCaptureBox : public QLineEdit {
    Q_OBJECT
public:
    explicit KeyCaptureBox(QWidget* parent = nullptr) : QLineEdit(parent) { setReadOnly(true); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride) {
            e->ignore();
            return true;
        }
        return QLineEdit::event(e);
    }
};
