#pragma once
// The log upload's side of the main window: the LCD lines and lamps while pages arrive, the
// menus it locks, and where the log went (or why it did not) once the upload ends.
#include "core/link/LogUpload.h"

struct AppState;
class MainWindow;
class UserPrompts;

class UploadScreen : public LogUploadView {
public:
    UploadScreen(MainWindow& window, AppState& state, UserPrompts& prompts)
        : m_window(window), m_state(state), m_prompts(prompts)
    { }

    void stopLivePoll() override;
    void showUploadDisplay(Colour colour, const std::array<ByteText, 4>& lines) override;
    void togglePageLamps() override;
    void setUploadMenus(bool ecuLogger, bool dashFunctions) override;
    void focusKeyBox() override;
    void uploadFinished(const UploadReport& report) override;
    void uploadCutOff(const QString& message) override;

private:
    MainWindow& m_window;
    AppState& m_state;
    UserPrompts& m_prompts;
};
