#pragma once

#include "app/PageHTML.h"
#include "base/TaskScope.h"
#include "ui/kit/Stack.h"
#include "ui/visuals/ConversationEnvironment.h"

#include <QTimer>

namespace lumvane {

// An agent's widget, diagram or HTML file, as tall as it says it is. Each page is a process, so it runs only while it
// is near the part of its window that is in sight.
class AgentPage : public View {
public:
    using Source = PageHTML::Source;

    AgentPage(Source source, const ConversationEnvironment& environment, Action onFailure = {});

protected:
    bool event(QEvent* event) override;

private:
    void followScrolling();
    void reviewSoon();
    void review();
    int distanceFromSight() const;
    void start();
    void present(const QString& document);
    void showInstead(const QString& reason);
    void stop();
    void setReportedHeight(double height);

    Source m_source;
    std::optional<Binding<QString>> m_draft;
    Action m_onFailure;
    bool m_followsScrolling = false;
    bool m_running = false;
    QWidget* m_view = nullptr;
    QTimer m_review;
    TaskScope m_scope;
};

} // namespace lumvane
