// The Qt prompts offscreen: the save dialog gives a name typed without an extension the chosen
// kind's, the unsaved-work question answers Save, Discard or Cancel, and a yes-or-no question
// takes No from the keyboard.
#include "ui/widgets/QtPrompts.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Runs f on the modal dialog of type D once it is up.
template <class D> void whenShown(std::function<void(D*)> f)
{
    // The zero-delay timer fires only once an event loop runs, which here is the modal dialog's
    // own loop while the prompt call blocks. f is captured by value because the lambda runs after
    // whenShown returns.
    QTimer::singleShot(0, [f] {
        // Polls up to 200 times with 10 ms waits, about two seconds, in case the dialog is not yet
        // visible. qWait() keeps events flowing in the meantime.
        for (int tries = 0; tries < 200; ++tries) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<D*>(top); d && d->isVisible()) {
                    f(d);
                    return;
                }
            QTest::qWait(10);
        }
    });
}
} // namespace

class TestQtPrompts : public QObject {
    Q_OBJECT
private slots:
    void saveNameGetsTheExtension_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // kind selects a filter by index: 0 is the log filter and 1 the text filter. "run" under
        // kind 0 comes back as run.KXL, while "run.kxl" already carries the log extension, so
        // nothing is added to it despite the different case.
        QTest::newRow("log") << 0 << "run"
                             << "run.KXL";
        QTest::newRow("text") << 1 << "run"
                              << "run.txt";
        QTest::newRow("own extension") << 0 << "run.kxl"
                                       << "run.kxl";
    }
    void saveNameGetsTheExtension()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Description and pattern pairs separated by '|', which give the dialog two name filters.
        const QString filter = QStringLiteral("LOG files (*.KXL)|*.KXL|Text files (*.txt)|*.txt");
        // Capturing by reference is valid here because saveFileName() stays inside the dialog
        // until accept, so kind and typed are still alive when the callback runs.
        whenShown<QFileDialog>([&](QFileDialog* d) {
            d->selectNameFilter(d->nameFilters().value(kind));
            // The signal is emitted by hand as well as the filter being selected, so code that
            // listens for it learns the chosen kind.
            emit d->filterSelected(d->nameFilters().value(kind));
            d->selectFile(typed);
            QMetaObject::invokeMethod(d, "accept");
        });
        QtPrompts prompts;
        QCOMPARE(prompts.saveFileName(QStringLiteral("Save Log"), filter, dir.path()), dir.filePath(name));
    }

    void unsavedWorkQuestion_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        // Enum values are carried as int in the data columns. Each row clicks one standard button
        // and expects the matching BoxAnswer.
        QTest::newRow("Save") << int(QMessageBox::Save) << int(BoxAnswer::Save);
        QTest::newRow("Discard") << int(QMessageBox::Discard) << int(BoxAnswer::Discard);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(BoxAnswer::Cancel);
    }
    void unsavedWorkQuestion()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        whenShown<QMessageBox>([&](QMessageBox* box) { box->button(QMessageBox::StandardButton(button))->click(); });
        QtPrompts prompts;
        QCOMPARE(int(prompts.message(BoxIcon::Question, QStringLiteral("Save it before closing?"),
                                     BoxButtons::SaveDiscardCancel)),
                 answer);
    }

    // A yes-or-no question replaces or erases something: Return and Escape answer No.
    void yesOrNoDefaultsToNo_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void yesOrNoDefaultsToNo()
    {
        QFETCH(int, key);
        // The key goes to the box itself. Return triggers the default button and Escape the escape
        // button, and both must come back as No.
        whenShown<QMessageBox>([key](QMessageBox* box) { QTest::keyClick(box, Qt::Key(key)); });
        QtPrompts prompts;
        QCOMPARE(prompts.message(BoxIcon::Exclamation, QStringLiteral("Erase it now?"), BoxButtons::YesNo),
                 BoxAnswer::No);
    }
};

QTEST_MAIN(TestQtPrompts)
#include "TestQtPrompts.moc"
