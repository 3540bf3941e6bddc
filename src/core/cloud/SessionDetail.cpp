/*
 * Makes the labels and the usage line of a session from its record, with a fallback for what is
 * missing or unknown.
 */
#include "core/cloud/SessionDetail.h"

#include "base/Format.h"
#include "base/Strings.h"
#include "base/Words.h"

#include <limits>

namespace lumvane::cloud {

QString SessionDetail::ToolCall::kindLabel() const
{
    static const QHash<QString, QString> labels{
        {"execute", "Run a command"}, {"edit", "Change a file"},  {"delete", "Delete a file"},
        {"move", "Move a file"},      {"fetch", "Reach the web"},
    };
    return labels.value(kind, "Use a tool");
}

QString SessionDetail::title() const
{
    // The task's title wins when there is a goal too.
    if (task)
        return task->title;
    return goal ? goal->title : "Session";
}

QString SessionDetail::statusLabel() const
{
    using Status = SessionRow::Status;
    static const QHash<Status, QString> labels{{Status::queued, "Waiting"}, {Status::succeeded, "Finished"}};
    // Statuses outside the table are shown in their own word, capitalized.
    return status.valueIn(labels, Words::capitalized(status.text()));
}

std::optional<QString> SessionDetail::usage() const
{
    QStringList pieces;
    // 1,234,567 micros make "$1.23".
    if (costMicros)
        pieces << '$' + Format::fixed(double(*costMicros) / 1'000'000, 2);
    if (inputTokens || outputTokens) {
        qint64 total = 0;
        // A sum too large for 64 bits is held at the maximum instead of overflowing.
        if (qAddOverflow(inputTokens.value_or(0), outputTokens.value_or(0), &total))
            total = std::numeric_limits<qint64>::max();
        // The division drops the remainder, so 25,900 tokens read "25k tokens" and 999 stay as
        // they are.
        pieces << (total < 1000 ? QString::number(total) + " tokens" : QString::number(total / 1000) + "k tokens");
    }
    if (Strings::nonEmpty(model))
        pieces << *model;
    // Without any piece there is no usage line.
    return Strings::nonEmpty(pieces.join(" · "));
}

} // namespace lumvane::cloud
