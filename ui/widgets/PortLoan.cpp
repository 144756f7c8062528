/*
 * Shared Exit and close handling for a window that borrows the port. Every path first refuses with
 * a beep while busy. Close also asks about unsaved work, then runs closing and shows the main
 * window.
 */
#include "ui/widgets/PortLoan.h"
#include "core/base/UserPrompts.h"
#include "core/link/MainHandBack.h"

#include <QCloseEvent>
#include <QWidget>

PortLoan::PortLoan(QWidget& window, UserPrompts& prompts, MainHandBack& main, Hooks hooks)
    : m_window(window), m_prompts(prompts), m_main(main), m_hooks(std::move(hooks))
{ }

bool PortLoan::refuseWhileBusy()
{
    if (!m_hooks.busy || !m_hooks.busy())
        return false;
    m_prompts.beep();
    return true;
}

void PortLoan::exit()
{
    // A refused Exit leaves the window open and skips the hand-back.
    if (refuseWhileBusy())
        return;
    // Held here: the window may be on its way to deletion once it has closed.
    MainHandBack& main = m_main;
    const auto handBack = m_hooks.handBack;
    // close() returns false when the close event is ignored, so the port goes back only if the
    // window really closed.
    if (m_window.close() && handBack)
        handBack(main);
}

void PortLoan::close(QCloseEvent* event)
{
    if (refuseWhileBusy() || (m_hooks.settleUnsaved && !m_hooks.settleUnsaved())) {
        event->ignore();
        return;
    }
    // closing runs before accept, while the window still exists.
    m_hooks.closing();
    event->accept();
    m_main.showMainWindow();
}
