/*
 * Reads a typed pairing code and puts the progress and the failures of pairing into sentences.
 * Where there is nothing to say, the result is empty instead of blank text.
 */
#include "core/cloud/Pairing.h"

#include "base/Format.h"
#include "base/Lists.h"
#include "base/Strings.h"

namespace lumvane::cloud {
namespace {

constexpr qsizetype codeLength = 8;

bool isLetterOrNumber(const QString& character)
{
    // The test is made on a whole code point, because a character may take two QChars. It needs a
    // character that isn't empty.
    return QChar::isLetterOrNumber(character.toUcs4().first());
}

} // namespace

std::optional<QString> Pairing::code(const QString& typed)
{
    // "ab12-cd34" gives "ab12cd34", with spaces and dashes dropped and the case kept. Seven or
    // nine letters and digits give nothing.
    const QStringList kept = Lists::filtered(Strings::characters(typed), isLetterOrNumber);
    return kept.size() == codeLength ? std::optional(kept.join("")) : std::nullopt;
}

std::optional<QString> Pairing::wakeTestText(const Word<WakeTest::State>& state)
{
    using enum WakeTest::State;
    static const QHash<WakeTest::State, std::optional<QString>> sentences{
        {scheduled, "Test wake goes out in about a minute."},
        {sent, "Test wake sent. Waiting for the computer to hear it."},
        {heard, "The computer heard the test wake. Waiting for the agent to check in."},
        {passed, "Wake-up verified: Lumvane sent a wake and the agent checked in."},
        {not_heard,
         "The computer didn't hear the test wake. The Lumvane CLI isn't running there, or the computer is asleep."},
        {not_answered,
         "The computer heard the test wake, but the agent didn't start. Its hook or start command isn't set up."},
    };
    // A state that the table doesn't know has no sentence.
    return state.valueIn(sentences, std::optional<QString>());
}

std::optional<QString> PairApproval::problem() const
{
    if (ok)
        return std::nullopt;
    // A missing number of tries is shown as 0.
    if (error == "wrong_code")
        return "That code doesn't match. " + Format::plural(triesLeft.value_or(0), "try", "tries") + " left.";
    if (error == "expired")
        return "That code ran out. Ask the agent to run the pairing command again.";
    // Any other error, or none at all, is told as a request that is gone.
    return "That request is gone. Ask the agent to run the pairing command again.";
}

} // namespace lumvane::cloud
