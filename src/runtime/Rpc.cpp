#include "runtime/Rpc.h"

namespace lumvane::runtime::Rpc {

namespace {

// Copying and writing a value recurse, so its depth must be bounded.
bool tooDeep(std::string_view text)
{
    constexpr int deepest = 32;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && depth <= deepest; ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            i += c == '\\';
        else
            depth += (c == '[' || c == '{') - (c == ']' || c == '}');
    }
    return depth > deepest;
}

} // namespace

Json parse(std::string_view text)
{
    if (tooDeep(text))
        return nullptr;
    Json value = Json::parse(text, nullptr, false);
    return value.is_discarded() ? Json() : std::move(value);
}

std::string text(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json& member(const Json& value, const char* key)
{
    static const Json none;
    const auto found = value.find(key);
    return found == value.end() ? none : *found;
}

std::string textMember(const Json& value, const char* key)
{
    const Json& found = member(value, key);
    return found.is_string() ? found.get<std::string>() : std::string();
}

Json request(std::int64_t id, std::string_view method, Json params)
{
    Json message = notification(method, std::move(params));
    message["id"] = id;
    return message;
}

std::string helloLine()
{
    return text(request(1, "hello", {{"framed", true}})) + '\n';
}

Json notification(std::string_view method, Json params)
{
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

Json success(Json result)
{
    return {{"result", std::move(result)}};
}

Json error(const Failure& failure)
{
    constexpr int serverError = -32000;
    Json data{{"kind", failure.kind}};
    if (!failure.hint.empty())
        data["hint"] = failure.hint;
    return {{"error", {{"code", serverError}, {"message", failure.what()}, {"data", std::move(data)}}}};
}

const Json& result(const Json& outcome)
{
    if (outcome.contains("result"))
        return outcome["result"];
    const Json& error = member(outcome, "error");
    const Json& data = member(error, "data");
    const auto message = textMember(error, "message");
    throw Failure(textMember(data, "kind"), message.empty() ? "The Lumvane Runtime didn't answer." : message,
                  textMember(data, "hint"));
}

} // namespace lumvane::runtime::Rpc
