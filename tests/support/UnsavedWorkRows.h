#pragma once
// The cases of the question asked before a window with unsaved work closes, for every such
// window: the answer, whether the save dialog is given a file, closed by Exit or by the close
// box, and whether the window then closes. Save saves, Discard closes, Cancel (or a cancelled
// save) keeps the window and its work.
#include "core/base/UserPrompts.h"

#include <QTest>

inline void unsavedWorkRows()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Save") << int(BoxAnswer::Save) << true << false << true;
    QTest::newRow("Save, by Exit") << int(BoxAnswer::Save) << true << true << true;
    QTest::newRow("Save, dialog cancelled") << int(BoxAnswer::Save) << false << false << false;
    QTest::newRow("Save, by Exit, dialog cancelled") << int(BoxAnswer::Save) << false << true << false;
    QTest::newRow("Discard") << int(BoxAnswer::Discard) << false << false << true;
    QTest::newRow("Discard, by Exit") << int(BoxAnswer::Discard) << false << true << true;
    QTest::newRow("Cancel") << int(BoxAnswer::Cancel) << false << false << false;
    QTest::newRow("Cancel, by Exit") << int(BoxAnswer::Cancel) << false << true << false;
}
