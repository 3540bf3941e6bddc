#pragma once

#include "app/CheckInWatch.h"
#include "app/Joined.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The numbered steps between adding an agent and its first check-in: its prompt, its pairing, and the wait.
class JoinPanel : public View {
public:
    JoinPanel(AppModel& model, const Joined& joined, Action close);

private:
    Child promptStep();
    Child promptButtons();
    Child watchStep();

    QString handedTitle() const;
    QString handedText() const;
    QString keyNotice() const;

    void showTerminal();
    void retype();
    void reopen();

    AppModel& m_model;
    cloud::ConnectApp m_app;
    cloud::CreatedAgent m_created;
    Action m_close;
    Live<Delivery> m_delivery;
    Live<bool> m_copied;
    Live<bool> m_showsPrompt;
    Live<QString> m_note;
    CheckInWatch m_checkIn;
    TaskScope m_scope;
};

} // namespace lumvane
