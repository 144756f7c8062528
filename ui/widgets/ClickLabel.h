#pragma once
// A label that reports mouse presses and double-clicks: the on-screen keypad and the panel toggle.
#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void pressed();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        emit pressed();
        QLabel::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        emit doubleClicked();
        QLabel::mouseDoubleClickEvent(e);
    }
};
