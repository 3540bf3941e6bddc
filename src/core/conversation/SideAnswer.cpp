#include "core/conversation/SideAnswer.h"

#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Strings.h"
#include "core/conversation/ConversationLog.h"

namespace lumvane {
namespace {

void startParagraph(QString& text)
{
    if (!text.isEmpty())
        text += "\n\n";
}

void readStreamEvent(SideAnswer& answer, const QJsonValue& event)
{
    if (event["type"] == "content_block_start" && event["content_block"]["type"] == "text")
        startParagraph(answer.text);
    if (event["delta"]["type"] == "text_delta")
        answer.text += event["delta"]["text"].toString();
}

void readResult(SideAnswer& answer, const QJsonValue& line)
{
    const QString result = line["result"].toString().trimmed();
    answer.finished = true;
    if (line["is_error"].toBool()) {
        const QString errors = JsonLists::strings(line["errors"]).value_or(QStringList()).join(u' ');
        answer.failure = Strings::nonEmpty(result.isEmpty() ? errors : result).value_or("Claude Code didn't answer.");
    } else if (answer.text.isEmpty()) {
        answer.text = result;
    }
}

} // namespace

void SideAnswer::read(const QByteArray& line)
{
    const auto parsed = Json::parseObject(line);
    if (!parsed && !line.trimmed().isEmpty())
        qCDebug(conversationLog) << "Side answer: skipped a line that doesn't parse";
    const QJsonValue event = parsed.value_or(QJsonObject());
    if (!thread)
        thread = Json::string(event["thread_id"].isString() ? event["thread_id"] : event["session_id"]);

    const QString type = event["type"].toString();
    if (type == "stream_event") {
        readStreamEvent(*this, event["event"]);
    } else if (type == "result") {
        readResult(*this, event);
    } else if (type == "item.completed" && event["item"]["type"] == "agent_message") {
        startParagraph(text);
        text += event["item"]["text"].toString();
    } else if (type == "turn.completed") {
        finished = true;
    } else if (type == "turn.failed") {
        failure = event["error"]["message"].toString("Codex didn't answer.");
    }
}

} // namespace lumvane
