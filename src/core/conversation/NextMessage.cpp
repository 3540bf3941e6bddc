#include "core/conversation/NextMessage.h"

#include "base/Strings.h"

namespace lumvane::NextMessage {
namespace {

constexpr qsizetype questionReach = 300;
constexpr qsizetype contextLength = 700;
constexpr qsizetype longestReply = 90;

constexpr auto instructions = "An assistant ended its message with a question. Write the user's short answer, "
                              "agreeing with what the assistant recommends."
                              R"(
Examples:
"Should I rename the two files, or leave them?" -> Yes, rename them
"Which layout do you want first? I'd start with the list." -> Start with the list
"Do you want the dark version too?" -> Yes, the dark version too
"Can you confirm the address is right?" -> Yes, it's right)";

bool isWrapping(QChar character)
{
    return character.isSpace() || QStringView(u"\"“”").contains(character);
}

} // namespace

bool available()
{
    return LanguageModel::system().has_value();
}

Task<std::optional<QString>> answer(QList<TranscriptEntry> entries, std::optional<LanguageModel::Respond> model)
{
    const auto asked = model ? question(entries) : std::nullopt;
    if (!asked)
        co_return std::nullopt;
    const auto reply = co_await attempt((*model)({instructions, u'"' + *asked + "\" ->", "2 to 8 words"}));
    co_return tidy(reply.value_or(""));
}

std::optional<QString> question(const QList<TranscriptEntry>& entries)
{
    const auto last = std::find_if(entries.rbegin(), entries.rend(), [](auto& entry) { return !entry.text.isEmpty(); });
    if (last == entries.rend() || last->fromPerson)
        return std::nullopt;
    QStringList paragraphs = last->text.split("\n\n");
    paragraphs.removeIf([](const QString& each) { return each.contains("](http") || each.startsWith("Sources"); });
    const QString context = Strings::suffix(paragraphs.join("\n\n"), contextLength);
    return Strings::suffix(context, questionReach).contains(u'?') ? std::optional(context) : std::nullopt;
}

std::optional<QString> tidy(const QString& reply)
{
    QStringView words = reply;
    while (!words.isEmpty() && isWrapping(words.front()))
        words = words.sliced(1);
    while (!words.isEmpty() && isWrapping(words.back()))
        words.chop(1);
    const QString text = words.toString();
    if (text.isEmpty() || text.contains(u'\n') || text.contains(u'?') || Strings::count(text) > longestReply)
        return std::nullopt;
    return text;
}

} // namespace lumvane::NextMessage
