#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// Sends a problem in the user's words. A report on its way is still sent when the sheet closes.
class ReportProblemSheet : public Sheet {
public:
    explicit ReportProblemSheet(cloud::CloudStore& cloud);

private:
    bool canSend() const;
    void send();

    Live<QString> m_text;
    Live<QString> m_email;
    Live<std::optional<QString>> m_error;
    Live<bool> m_sending;
    Live<bool> m_sent;
    TaskScope m_scope;
};

} // namespace lumvane
