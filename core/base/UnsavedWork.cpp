#include "core/base/UnsavedWork.h"

bool settleUnsavedWork(UserPrompts& prompts, const QString& question, const QString& title,
                       const std::function<bool()>& save)
{
    switch (prompts.message(BoxIcon::Question, question, BoxButtons::SaveDiscardCancel, title)) {
    case BoxAnswer::Save: return save();
    case BoxAnswer::Discard: return true;
    default: return false; // Cancel, or the box closed: the window and its work stay
    }
}
