#pragma once
// Key preview: while on, every key pressed in one window reaches its handler before the focused
// element does, whichever element was clicked last. The menu bar keeps its own keyboard
// navigation once Alt has put it in charge, and Shift, Ctrl and Alt on their own pass on as usual.
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Pressed = std::function<void(const QKeyEvent&)>;
    using Released = std::function<void()>;
    // Watches the application's events for the keys of `window`.
    KeyPreview(QWidget* window, Pressed pressed, Released released);
    ~KeyPreview() override;

    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Pressed m_pressed;
    Released m_released;
    bool m_on = false;
};
