#pragma once

#include "wire/Frame.h"

#include <QFile>
#include <QJsonObject>

namespace lumvane::test {

// A runtime program whose every byte the test writes, for what the real one never says. Stores find it.
class ScriptedRuntime {
public:
    ScriptedRuntime();

    QString program() const { return m_program; }

    void write(const QByteArray& bytes);
    void write(const Frame& frame);
    void message(const QJsonObject& message);
    void greet() { write("{\"id\":1,\"result\":{}}\n"); }

    // What the application has sent after its hello.
    std::vector<Frame> frames() const;

    // Waits for a request of that method that hasn't been taken yet.
    QJsonObject take(const QString& method);

    // Takes a request, answers it and gives its params.
    QJsonObject reply(const QString& method, const QJsonValue& result);

private:
    QString m_program;
    QFile m_output;
    QSet<qint64> m_taken;
};

} // namespace lumvane::test
