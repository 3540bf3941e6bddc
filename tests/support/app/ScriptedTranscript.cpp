#include "support/app/ScriptedTranscript.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "core/transcripts/Transcripts.h"
#include "support/Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace lumvane::test {

ScriptedTranscript::ScriptedTranscript(const ClaudeSession& session)
    : m_file(Transcripts::file(session).value_or(QString()))
{
    if (m_file.isEmpty())
        m_file = writeInHome(".claude/projects/scripted/" + session.sessionID + ".jsonl", "");
}

void ScriptedTranscript::exchanges(int count) const
{
    for (int number = 1; number <= count; ++number) {
        person(QString("Question %1").arg(number));
        agent(QString("Answer %1").arg(number));
    }
}

void ScriptedTranscript::plan(const QList<std::pair<QString, QString>>& steps) const
{
    QJsonArray todos;
    for (const auto& [status, title] : steps)
        todos.append(QJsonObject{{"status", status}, {"content", title}});
    append("assistant",
           {{"type", "tool_use"}, {"id", "plan"}, {"name", "TodoWrite"}, {"input", QJsonObject{{"todos", todos}}}});
}

void ScriptedTranscript::tool(const QString& name, const QJsonObject& input) const
{
    append("assistant", {{"type", "tool_use"}, {"id", name}, {"name", name}, {"input", input}});
    append("user", {{"type", "tool_result"}, {"tool_use_id", name}, {"content", "Done."}});
}

void ScriptedTranscript::append(const QString& role, const QJsonObject& content) const
{
    const QJsonObject line{{"type", role},
                           {"timestamp", Dates::isoWithMilliseconds(Dates::now())},
                           {"message", QJsonObject{{"role", role}, {"content", QJsonArray{content}}}}};
    Files::append(m_file, QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace lumvane::test
