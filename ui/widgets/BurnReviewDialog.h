#pragma once
// The review before a burn: how many bytes change, a table of every change, checksum-line
// warnings and, in red, an image meant for another dash. Burn goes ahead only on the user's
// word; Cancel (the default button) sends nothing.
#include "core/work/BurnReview.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class BurnReviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit BurnReviewDialog(const BurnReview& review, QWidget* parent = nullptr);

    QLabel* reviewSummary = nullptr;
    QLabel* reviewIdWarning = nullptr;
    QLabel* reviewWarnings = nullptr;
    QLabel* reviewBackup = nullptr;
    QTableWidget* reviewChanges = nullptr;
    QPushButton* reviewBurn = nullptr;
    QPushButton* reviewCancel = nullptr;
};

// Asks through the dialog, over the given window.
class DialogReviewer : public BurnReviewer {
public:
    explicit DialogReviewer(QWidget* parent) : m_parent(parent) { }
    bool confirmBurn(const BurnReview& review) override;

private:
    QWidget* m_parent;
};
