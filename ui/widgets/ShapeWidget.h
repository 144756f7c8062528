#pragma once
// A filled shape or lamp: a rectangle, rounded key or circle painted in one colour, either
// filled or as an outline only. Indicators, lamps and the keypad picture are made of these.
#include <QColor>
#include <QWidget>

class ShapeWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor colour READ colour WRITE setColour)
    Q_PROPERTY(bool filled READ filled WRITE setFilled)
public:
    enum class Kind { Rectangle, RoundedKey, Circle };
    explicit ShapeWidget(Kind kind, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    bool filled() const { return m_filled; }
    void setFilled(bool filled);
    void setText(const QString& text); // an optional caption drawn in the middle
    // The plain colour behind the shape. With one, the shape paints it itself, so a lamp that
    // flashes at every poll repaints only its own square, not the panels behind it.
    void setBackdrop(const QColor& colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind m_kind;
    QColor m_colour = Qt::gray;
    bool m_filled = true;
    QString m_text;
    QColor m_backdrop;
};

// Background colour of a label or panel, readable back through backgroundOf().
void setBackground(QWidget* widget, const QColor& colour);
QColor backgroundOf(const QWidget* widget);
