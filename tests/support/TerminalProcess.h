#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace lumvane::test {

// A shell script in a terminal of its own, as if the user had started it. It is killed when this goes, and not
// reaped before, so its process id stays ours.
class TerminalProcess {
public:
    explicit TerminalProcess(const QByteArray& script);
    ~TerminalProcess();
    Q_DISABLE_COPY_MOVE(TerminalProcess)

    qint32 pid() const { return m_pid; }

    // As typed at its keyboard.
    void type(const QByteArray& keys);

    // All that it has written so far.
    QByteArray output();
    [[nodiscard]] bool waitForOutput(const QByteArray& text);

private:
    qint32 m_pid = 0;
    int m_terminal = -1;
    QByteArray m_output;
};

} // namespace lumvane::test
