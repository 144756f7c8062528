#pragma once
// The LED bar used as a progress indicator: 32 segments, value 0 (all dark) to 32 (all lit).
#include <QWidget>

class BarIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
public:
    static constexpr int Segments = 32;

    explicit BarIndicator(QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value); // clamped to 0..32

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
};
