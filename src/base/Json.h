#pragma once

#include "base/Failure.h"
#include "base/RecordHash.h"
#include "base/Uuid.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <tuple>
#include <utility>

// Makes a struct a record: comparable and hashed over every listed field, and read and written as a JSON object with
// one key per listed field. A std::optional field may be missing or null; any other is required. A trailing "_" in a
// name is not in the key.
//
//   struct Machine { QString id; std::optional<QString> lastSeenAt; LUMVANE_RECORD(Machine, id, lastSeenAt) };
#define LUMVANE_RECORD(Type, ...)                                                                                      \
    bool operator==(const Type&) const = default;                                                                      \
    /* The seed has no default, or Qt would make a second qHash of this one. */                                        \
    template <std::same_as<Type> Self>                                                                                 \
    friend size_t qHash(const Self& record, size_t seed)                                                               \
    {                                                                                                                  \
        return ::lumvane::RecordHash::of(record, seed);                                                                \
    }                                                                                                                  \
    LUMVANE_FIELDS(__VA_ARGS__)

// The same, for a record that is read and written but never compared.
#define LUMVANE_FIELDS(...)                                                                                            \
    static const char* jsonNames()                                                                                     \
    {                                                                                                                  \
        return #__VA_ARGS__;                                                                                           \
    }                                                                                                                  \
    auto jsonFields()                                                                                                  \
    {                                                                                                                  \
        return std::tie(__VA_ARGS__);                                                                                  \
    }                                                                                                                  \
    auto jsonFields() const                                                                                            \
    {                                                                                                                  \
        return std::tie(__VA_ARGS__);                                                                                  \
    }

// Names the values of an enum, in their order, for JSON and for Json::nameOf and Json::named. At namespace scope.
#define LUMVANE_ENUM(Type, ...)                                                                                        \
    inline const char* jsonNames(Type)                                                                                 \
    {                                                                                                                  \
        return #__VA_ARGS__;                                                                                           \
    }

// Strict JSON. Besides records and named enums it knows bool, numbers, QString, QDateTime, QUrl, Uuid, QJsonValue,
// QJsonObject, std::optional, QList, QSet, QMap and QHash (keyed by text). A type with a shape of its own has
// `static T fromJson(const QJsonValue&, Json::Style)` and, if it is written, `QJsonValue toJson(Json::Style) const`.
namespace lumvane::Json {

struct Style {
    enum class Keys { asDeclared, snakeCase };
    // `internet` takes only an offset with its colon, and names the text that isn't a date.
    enum class Dates { iso, internet, secondsSince1970, secondsSince2001 };

    Keys keys = Keys::asDeclared;
    Dates dates = Dates::iso;
};

inline constexpr Style snakeCase{.keys = Style::Keys::snakeCase};

class DecodingError : public Failure {
public:
    explicit DecodingError(const QString& problem, const QString& path = {});

    QString problem;
    QString path; // "terminals[2].status.state"
};

// Any JSON value, also a bare string or null; nothing when the text is not JSON.
std::optional<QJsonValue> parse(const QByteArray& text);
std::optional<QJsonObject> parseObject(const QByteArray& text);
// The first number in `text` that no double holds, such as 1e400, when such numbers are all that keep a JSON text
// from being read. Nothing when the text reads, or when it isn't JSON.
std::optional<QByteArray> unkeptNumber(const QByteArray& text);

// Keys are sorted and slashes left as they are.
QByteArray compact(const QJsonValue& value);
QByteArray pretty(const QJsonValue& value);

// How text is laid out. On lines, each member starts a line of its own, indented once more than its container's.
struct Layout {
    bool lines = true;
    QByteArray lineBreak = "\n";
    QByteArray indent = "  ";
    QByteArray colon = ": ";
    QByteArray gap; // after a comma, when not on lines
};

// Without a final line break. Lines after the first start with `margin`.
QByteArray laidOut(const QJsonValue& value, const Layout& layout, const QByteArray& margin = {});

// For picking through other programs' data: the value when it is of that kind, else nothing.
std::optional<QString> string(const QJsonValue& value);
std::optional<qint64> integer(const QJsonValue& value);
std::optional<double> number(const QJsonValue& value);
std::optional<bool> boolean(const QJsonValue& value);

template <typename T>
T decode(const QJsonValue& value, Style style = {});

template <typename T>
QJsonValue encode(const T& value, Style style = {});

namespace detail {

QStringList splitNames(const char* list);
QString keyFor(const QString& field, Style style);
QJsonObject byFieldName(const QJsonValue& value, Style style);
[[noreturn]] void mismatch(const QJsonValue& found, const char* wanted);
[[noreturn]] void rethrowUnder(const DecodingError& error, const QString& step);
QDateTime decodeDate(const QJsonValue& value, Style style);
QJsonValue encodeDate(const QDateTime& date, Style style);

template <typename T, template <typename...> class Template>
inline constexpr bool is = false;
template <template <typename...> class Template, typename... Arguments>
inline constexpr bool is<Template<Arguments...>, Template> = true;

template <typename T>
const QStringList& names()
{
    static const QStringList list = [] {
        if constexpr (std::is_enum_v<T>)
            return splitNames(jsonNames(T{}));
        else
            return splitNames(T::jsonNames());
    }();
    return list;
}

template <typename T>
T require(std::optional<T> result, const QJsonValue& found, const char* wanted)
{
    if (!result)
        mismatch(found, wanted);
    return std::move(*result);
}

template <typename T>
T decodeAt(const QJsonValue& value, const QString& step, Style style)
{
    try {
        return decode<T>(value, style);
    } catch (const DecodingError& error) {
        rethrowUnder(error, step);
    }
}

template <typename T>
T decodeRecord(const QJsonValue& value, Style style)
{
    const QJsonObject object = byFieldName(value, style);
    T record{};
    auto name = names<T>().begin();
    const auto read = [&]<typename Field>(Field& field) {
        field = decodeAt<Field>(object.value(*name), *name, style);
        ++name;
    };
    std::apply([&](auto&... fields) { (read(fields), ...); }, record.jsonFields());
    return record;
}

template <typename T>
QJsonObject encodeRecord(const T& record, Style style)
{
    QJsonObject object;
    auto name = names<T>().begin();
    const auto write = [&](const auto& field) {
        if (const QJsonValue value = encode(field, style); !value.isNull())
            object.insert(keyFor(*name, style), value);
        ++name;
    };
    std::apply([&](const auto&... fields) { (write(fields), ...); }, record.jsonFields());
    return object;
}

} // namespace detail

template <typename Enum>
QString nameOf(Enum value)
{
    return detail::names<Enum>().at(static_cast<int>(value));
}

template <typename Enum>
std::optional<Enum> named(const QString& name)
{
    const auto index = detail::names<Enum>().indexOf(name);
    return index < 0 ? std::nullopt : std::optional(static_cast<Enum>(index));
}

// Throws a DecodingError that names the field.
template <typename T>
T decode(const QJsonValue& value, Style style)
{
    using namespace detail;
    if constexpr (is<T, std::optional>) {
        if (value.isNull() || value.isUndefined())
            return std::nullopt;
        return decode<typename T::value_type>(value, style);
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        return byFieldName(value, {});
    } else if constexpr (std::is_same_v<T, bool>) {
        return require(boolean(value), value, "true or false");
    } else if constexpr (std::is_integral_v<T>) {
        const qint64 whole = require(integer(value), value, "a whole number");
        if (!std::in_range<T>(whole))
            mismatch(value, "a number in range");
        return static_cast<T>(whole);
    } else if constexpr (std::is_floating_point_v<T>) {
        return require(number(value), value, "a number");
    } else if constexpr (std::is_same_v<T, QString>) {
        return require(string(value), value, "text");
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return decodeDate(value, style);
    } else if constexpr (std::is_same_v<T, QUrl>) {
        return QUrl(decode<QString>(value));
    } else if constexpr (std::is_same_v<T, Uuid>) {
        return require(Uuid::parse(value.toString()), value, "a UUID");
    } else if constexpr (std::is_enum_v<T>) {
        return require(named<T>(value.toString()), value, "a known word");
    } else if constexpr (is<T, QList> || is<T, QSet>) {
        if (!value.isArray())
            mismatch(value, "a list");
        T items;
        qsizetype index = 0;
        try {
            for (const QJsonArray array = value.toArray(); index < array.size(); ++index)
                items << decode<typename T::value_type>(array.at(index), style);
        } catch (const DecodingError& error) {
            rethrowUnder(error, u'[' + QString::number(index) + u']');
        }
        return items;
    } else if constexpr (is<T, QMap> || is<T, QHash>) {
        const QJsonObject object = byFieldName(value, {});
        T map;
        for (auto entry = object.begin(); entry != object.end(); ++entry)
            map.insert(entry.key(), decodeAt<typename T::mapped_type>(entry.value(), entry.key(), style));
        return map;
    } else if constexpr (requires { T::fromJson(value, style); }) {
        return T::fromJson(value, style);
    } else {
        return decodeRecord<T>(value, style);
    }
}

// An absent field is left out of its record.
template <typename T>
QJsonValue encode(const T& value, Style style)
{
    using namespace detail;
    if constexpr (is<T, std::optional>) {
        return value ? encode(*value, style) : QJsonValue();
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return static_cast<qint64>(value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return encodeDate(value, style);
    } else if constexpr (std::is_same_v<T, QUrl>) {
        return value.toString(QUrl::FullyEncoded);
    } else if constexpr (std::is_same_v<T, Uuid>) {
        return value.upper();
    } else if constexpr (std::is_enum_v<T>) {
        return nameOf(value);
    } else if constexpr (is<T, QList> || is<T, QSet>) {
        QJsonArray array;
        for (const auto& item : value)
            array.append(encode(item, style));
        return array;
    } else if constexpr (is<T, QMap> || is<T, QHash>) {
        QJsonObject object;
        for (auto entry = value.begin(); entry != value.end(); ++entry)
            object.insert(entry.key(), encode(entry.value(), style));
        return object;
    } else if constexpr (requires { value.toJson(style); }) {
        return value.toJson(style);
    } else if constexpr (requires { value.jsonFields(); }) {
        return encodeRecord(value, style);
    } else {
        return value;
    }
}

template <typename T>
std::optional<T> tryDecode(const QJsonValue& value, Style style = {})
{
    try {
        return decode<T>(value, style);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// Parses and decodes; text that is not JSON is a DecodingError too.
template <typename T>
T read(const QByteArray& text, Style style = {})
{
    const auto value = parse(text);
    if (!value)
        throw DecodingError("is not JSON");
    return decode<T>(*value, style);
}

template <typename T>
std::optional<T> tryRead(const QByteArray& text, Style style = {})
{
    const auto value = parse(text);
    return value ? tryDecode<T>(*value, style) : std::nullopt;
}

} // namespace lumvane::Json
