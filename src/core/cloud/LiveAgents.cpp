/*
 * Turns what a computer reports about its agents, and the errors that come back, into text for the
 * user, and holds the table of quick answers.
 */
#include "core/cloud/LiveAgents.h"

#include "base/Strings.h"
#include "base/Words.h"

namespace lumvane::cloud {

QString LiveAgent::statusText() const
{
    // An agent without a status counts as running, and a word outside the enum is shown as it
    // came.
    return waitingOnYou() ? "Waiting on you" : Words::capitalized(status ? status->text() : "running");
}

const QList<LiveAgents::Answer>& LiveAgents::answers()
{
    static const QList<Answer> table{
        {"1", {"1"}}, {"2", {"2"}}, {"3", {"3"}}, {"Yes", {"y"}}, {"No", {"n"}}, {"Enter", {"enter"}}, {"Esc", {"esc"}},
    };
    return table;
}

QString LiveAgents::sentence(const QString& text)
{
    QString result = Strings::capitalizedFirst(text.trimmed());
    // "no such agent" becomes "No such agent.", while empty text stays empty.
    if (!result.isEmpty() && !QStringView(u".!?").contains(result.back()))
        result += u'.';
    return result;
}

QString LiveAgents::sentence(const APIError& error)
{
    if (error.code == "P0002")
        return "Only a computer's owner can drive the agents on it.";
    // The hint wins over the message when there is one.
    return sentence(error.hint.value_or(error.message));
}

} // namespace lumvane::cloud
