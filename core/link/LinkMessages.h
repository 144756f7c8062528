#pragma once
// What the main window says about the link, in words that name the port, the device behind it
// and what to do next. The dash is said to be connected only once it has answered.
#include <QString>

namespace LinkMessages {

// How long the status line keeps the text of an event that has ended.
inline constexpr int StatusShownMs = 15000;

// "Com1 (/dev/ttyS0)", or "Com1" when no device stands for it.
QString portName(int com, const QString& device);
// The port opened; nothing has answered yet.
QString waiting(const QString& port);
// The first reply after a connect.
QString connected(const QString& port);
// Below " COM Port not Avaiable ": why the port did not open, and what to do.
QString openFailedDetail(const QString& port, const QString& reason);
// Below "ECU_Read Data ERROR !!!! ": nothing answered at all, or the dash stopped answering.
QString noAnswerDetail(const QString& port, bool answeredBefore, int seconds);
// The window's own line while it waits for the adapter to come back (no box is raised then).
QString waitingForAdapter(const QString& device, const QString& reason);

} // namespace LinkMessages
