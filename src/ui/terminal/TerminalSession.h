#pragma once

#include "base/TaskScope.h"

#include <QTimer>

#include <memory>

namespace lumvane {

class RuntimeStore;
class TerminalStream;
class TerminalView;

// Joins a view to one of the runtime's terminals at a time: output in, keys and size out. For a terminal that has
// ended it shows the history. The terminal runs on whatever becomes of this.
class TerminalSession {
public:
    TerminalSession(RuntimeStore& runtime, TerminalView& view);
    ~TerminalSession();

    void show(const QString& address, bool live);

private:
    enum class State { pending, attaching, attached, ended };

    void detach();
    void attachIfNeeded();
    Task<> attach(CancelToken token);
    void attached(std::shared_ptr<TerminalStream> stream);
    void failed(const QString& message);
    void closed(bool finished);
    void showEnded();
    void gridChanged();

    RuntimeStore& m_runtime;
    TerminalView& m_view;
    QString m_address;
    bool m_live = false;
    State m_state = State::pending;
    std::shared_ptr<TerminalStream> m_stream;
    QString m_failure; // the last one written into the view
    QTimer m_nextTry;
    TaskScope m_scope;
};

} // namespace lumvane
