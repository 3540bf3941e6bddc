#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class RuntimeStore;
class TerminalSession;
class TerminalView;

// One of the runtime's terminals, live or as its history, in the font size of the settings. It fills what it is
// given, brings its own margin, and takes the keyboard's focus.
class TerminalPane : public View {
public:
    TerminalPane(RuntimeStore& runtime, const Value<QString>& address, const Value<bool>& live);
    ~TerminalPane() override;

    TerminalView& view() const { return *m_view; }

    // The view that shows this terminal now; null when none does.
    static TerminalView* viewOf(const QString& address);
    // Pastes as the user would, and gives that view the focus. Nothing happens when no pane shows the terminal, or
    // when the one that does takes no keys.
    static void paste(const QString& address, const QString& text);

private:
    void takeFocus();

    QString m_address;
    TerminalView* m_view;
    std::unique_ptr<TerminalSession> m_session;
};

} // namespace lumvane
