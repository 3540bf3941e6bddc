/*
 * Tells whether the user is signed in to a coding tool, trying the evidence on this machine before
 * running the tool: a set variable, then a credentials file, then what the tool prints. The
 * printed text loses its colour codes and goes to the parser that the check names. The parsers
 * here answer nothing when the text settles neither way.
 */
#include "core/setup/SignInCheck.h"

#include "core/setup/CodingAgent.h"

#include "base/Files.h"
#include "base/Lines.h"
#include "base/Paths.h"
#include "base/Regex.h"

namespace lumvane {
namespace {

using Answer = std::optional<bool>;

// A refusal wins over a match of the other pattern: "Not signed in. Available models:" matches
// both of Grok's patterns and gives false.
Answer noOrYes(const QString& text, const Regex& no, const Regex& yes)
{
    if (no.foundIn(text))
        return false;
    return yes.foundIn(text) ? Answer(true) : std::nullopt;
}

Answer readGrok(const QString& text)
{
    static const Regex no("(?i)not authenticated|not signed in|invalid or expired");
    static const Regex yes("(?i)signed in as|available models");
    return noOrYes(text, no, yes);
}

Answer readAgy(const QString& text)
{
    static const Regex no("(?i)not logged in");
    static const Regex modelRow(R"((?m)^[\w.-]+\t\S)");
    return noOrYes(text, no, modelRow);
}

Answer readVore(const QString& text)
{
    static const Regex no("(?i)not logged in|vore login");
    static const Regex usage("(?i)usage|allowance|remaining|limit");
    static const Regex trouble("(?i)error|failed|unreachable|timed out");
    const auto answer = noOrYes(text, no, usage);
    // "Usage request failed" mentions usage but proves nothing, so a yes beside trouble becomes no
    // answer. A no stands even then.
    return answer == true && trouble.foundIn(text) ? std::nullopt : answer;
}

Answer readOpencode(const QString& text)
{
    static const Regex credentials(R"((?i)(\d+)\s+credentials?\b)");
    // The section starts after the first line that names it, and after the word's last place on that line.
    static const Regex environmentHeading(R"(\n[^\n]*\bEnvironment\b)");
    bool counted = false;
    // "0 credentials" sets counted and can give false, while text without a count leaves it unset
    // and gives no answer.
    const auto count = credentials.capture(text).value_or(QString()).toLongLong(&counted);
    const auto heading = environmentHeading.match(text);
    // Only a bullet after the Environment heading counts, since bullets may also stand above it.
    if (count > 0 || (heading.hasMatch() && text.indexOf(u'●', heading.capturedEnd()) >= 0))
        return true;
    return counted ? Answer(false) : std::nullopt;
}

} // namespace

std::optional<bool> SignInCheck::signedIn(const Environment& environment, const QString& home, const Run& run) const
{
    const auto isSet = [&](const QString& name) {
        // A variable that holds only spaces or tabs counts as unset.
        return !Lines::trimmedOfSpacesAndTabs(environment.value(name)).isEmpty();
    };
    const auto exists = [&](const QString& path) { return Files::exists(Paths::join(home, path)); };
    if (std::ranges::any_of(env, isSet) || std::ranges::any_of(files, exists))
        return true;
    return arguments ? read(reader, run(*arguments)) : std::nullopt;
}

std::optional<bool> SignInCheck::read(Reader reader, const QString& output)
{
    // Codes must go before matching, as one in the middle of a phrase would split it.
    static const Regex escapeSequence(R"(\x{1B}\[[0-9;?]*[A-Za-z])");
    // Each Reader value needs an entry: value() gives a null function pointer for a missing key,
    // and it is called below without a test.
    static const QMap<Reader, Answer (*)(const QString&)> readers{
        {Reader::loggedIn, CodingAgent::signedIn},
        {Reader::grok, readGrok},
        {Reader::opencode, readOpencode},
        {Reader::agy, readAgy},
        {Reader::vore, readVore},
    };
    return readers.value(reader)(QString(output).remove(escapeSequence));
}

} // namespace lumvane
