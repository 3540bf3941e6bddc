#include "runtime/Params.h"

namespace lumvane::runtime {

namespace {

void require(bool met, const char* key, const char* kind)
{
    if (!met)
        throw invalid(std::string("\"") + key + "\" must be " + kind + ".");
}

bool holdsOnlyText(const Json& container)
{
    return std::all_of(container.begin(), container.end(), [](const Json& value) { return value.is_string(); });
}

} // namespace

Params::Params(const Json& object)
    : m_object(object)
{
    require(object.is_object() || object.is_null(), "params", "an object");
}

bool Params::has(const char* key) const
{
    return !Rpc::member(m_object, key).is_null();
}

std::string Params::text(const char* key) const
{
    const Json& value = Rpc::member(m_object, key);
    require(value.is_string(), key, "text");
    return value.get<std::string>();
}

std::string Params::text(const char* key, std::string fallback) const
{
    return has(key) ? text(key) : std::move(fallback);
}

std::vector<std::string> Params::words(const char* key) const
{
    const Json& value = Rpc::member(m_object, key);
    require(value.is_array() && holdsOnlyText(value), key, "a list of texts");
    return value.get<std::vector<std::string>>();
}

Labels Params::labels(const char* key) const
{
    const Json& value = Rpc::member(m_object, key);
    require(value.is_object() && holdsOnlyText(value), key, "an object of texts");
    return value.get<Labels>();
}

bool Params::flag(const char* key) const
{
    const Json& value = Rpc::member(m_object, key);
    require(value.is_boolean() || value.is_null(), key, "true or false");
    return value == true;
}

int Params::count(const char* key, int fallback) const
{
    const Json& value = Rpc::member(m_object, key);
    if (value.is_null())
        return fallback;
    require(value.is_number_integer(), key, "a whole number");
    return static_cast<int>(std::clamp<double>(value.get<double>(), 0, std::numeric_limits<int>::max()));
}

Params Params::object(const char* key) const
{
    const Json& value = Rpc::member(m_object, key);
    require(value.is_object() || value.is_null(), key, "an object");
    return Params(value);
}

} // namespace lumvane::runtime
