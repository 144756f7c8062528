#pragma once
// The one question asked before a window with unsaved work closes: Save, Discard or Cancel.
#include "core/base/UserPrompts.h"
#include <functional>

// question: what is not saved, and "Save it before closing?". save: runs the window's own save
// and says whether the work is saved now (a cancelled or failed save keeps the window open).
// True when the window may close.
bool settleUnsavedWork(UserPrompts& prompts, const QString& question, const QString& title,
                       const std::function<bool()>& save);
