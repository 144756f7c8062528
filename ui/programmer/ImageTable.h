#pragma once
// The configuration image as a table: eight sections of 256 values, each row the value's
// number counted from 1 with its address in hex. A typed value goes to the image through
// ImageEdits; a value that is not 0..255 is refused at the cell; values changed since the read
// are highlighted; Undo puts the last one back.
#include <QWidget>

class ImageEdits;
class UserPrompts;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class ImageTable : public QWidget {
    Q_OBJECT
public:
    ImageTable(ImageEdits& edits, UserPrompts& prompts, QWidget* parent = nullptr);

    QTableWidget* imageValues = nullptr;
    QPushButton* UndoEdit = nullptr;
    QLabel* editNote = nullptr;

private:
    void refresh();
    void typed(QTableWidgetItem* item);

    ImageEdits& m_edits;
    UserPrompts& m_prompts;
    bool m_refreshing = false;
};
