#pragma once

#include <QHash>
#include <QList>
#include <QMap>

#include <optional>
#include <tuple>
#include <type_traits>

// Hashes a record of LUMVANE_RECORD, or a tuple of fields, over all its fields, so that records equal by their
// operator== hash alike. Lists, maps, optionals and enums of fields are hashed through, item by item.
namespace lumvane::RecordHash {

template <typename T>
constexpr bool isList = false;
template <typename T>
constexpr bool isList<QList<T>> = true;

template <typename T>
size_t of(const T& value, size_t seed = 0)
{
    if constexpr (requires { value.jsonFields(); }) {
        return of(value.jsonFields(), seed);
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
        std::apply([&](const auto&... fields) { ((seed = of(fields, seed)), ...); }, value);
        return seed;
    } else if constexpr (requires { value.has_value(); }) {
        return value ? of(*value, qHashMulti(seed, true)) : qHashMulti(seed, false);
    } else if constexpr (requires { value.keyValueBegin(); }) {
        for (const auto& [key, item] : value.asKeyValueRange())
            seed = of(item, of(key, seed));
        return qHashMulti(seed, value.size());
    } else if constexpr (isList<T>) {
        for (const auto& item : value)
            seed = of(item, seed);
        return qHashMulti(seed, value.size());
    } else if constexpr (std::is_enum_v<T>) {
        return qHashMulti(seed, qToUnderlying(value));
    } else {
        return qHashMulti(seed, value);
    }
}

} // namespace lumvane::RecordHash
