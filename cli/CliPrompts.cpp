/*
 * Answers every message box without asking. The text, with any detail in parentheses, is recorded,
 * and stop and exclamation boxes are also printed. The answer is Cancel for save/discard/cancel,
 * No for yes/no, and Ok otherwise.
 */
#include "cli/CliPrompts.h"
#include "cli/CliOutput.h"

BoxAnswer CliPrompts::message(BoxIcon icon, const QString& text, BoxButtons buttons, const QString&,
                              const QString& detail)
{
    QString line = text.simplified();
    if (!detail.isEmpty())
        line += QStringLiteral(" (") + detail + QStringLiteral(")");
    messages.append(line);
    if (icon == BoxIcon::Stop || icon == BoxIcon::Exclamation)
        CliOutput::note(line);
    if (buttons == BoxButtons::SaveDiscardCancel)
        return BoxAnswer::Cancel;
    return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
}
