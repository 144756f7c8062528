#pragma once
// The formula library in a dialog: the math channels in order, each with its name, formula, unit
// and decimals; the functions and channels to pick from (a double-click writes them into the
// formula); the formula's fault with its position, or a live preview of its values on the loaded
// log. OK saves the library file and stays open when it cannot.
#include "core/logs/math/MathEvaluator.h"
#include "core/logs/math/MathLibrary.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

class MathChannelDialog : public QDialog {
    Q_OBJECT
public:
    // The values of a formula on the loaded log, given the math channels before it in the list.
    using Preview = std::function<Math::Result(const QList<MathChannel>& before, const QString& formula)>;

    MathChannelDialog(QList<MathChannel> channels, QStringList logChannels, Preview preview, QString libraryPath,
                      QWidget* parent = nullptr);

    const QList<MathChannel>& channels() const { return m_channels; }
    void selectChannel(int index);
    // Writes a picked function or channel into the formula where the text cursor stands.
    void insertIntoFormula(const QString& text);
    void accept() override;

private:
    QList<MathChannel> m_channels;
    QStringList m_logChannels;
    Preview m_preview;
    QString m_path;
    int m_current = -1;
    bool m_filling = false;

    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_formula = nullptr;
    QLineEdit* m_unit = nullptr;
    QSpinBox* m_decimals = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_previewText = nullptr;
    QWidget* m_previewPlot = nullptr;
    QListWidget* m_functions = nullptr;
    QListWidget* m_channelPicks = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

    void fillList();
    void fillChannelPicks();
    void edited();
    void addChannel();
    void removeChannel();
    void refreshPreview();
    QString nameProblem(int index) const;
};
