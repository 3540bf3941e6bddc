#pragma once

#include <QObject>
#include <QProperty>

#include <functional>
#include <optional>

namespace lumvane {

// Runs `update` now, and again once per event-loop turn after any QProperty that it read has changed, for as long as
// `owner` lives. Deleting the returned object ends the watch sooner.
QObject* watch(QObject* owner, std::function<void()> update);

// Runs `work` without the surrounding watch depending on what it reads.
void untracked(const std::function<void()>& work);

enum class Initially { call, skip };

// Calls `react` with the value of `read` whenever that differs from before. What `react` reads is not watched.
template <typename Read, typename React>
QObject* onChange(QObject* owner, Read read, React react, Initially initially = Initially::skip)
{
    using Value = std::decay_t<std::invoke_result_t<Read&>>;
    return watch(owner, [read, react, initially, last = std::optional<Value>()]() mutable {
        Value value = read();
        if (last && *last == value)
            return;
        const bool tell = last || initially == Initially::call;
        last.emplace(value);
        if (tell)
            untracked([&] { react(value); });
    });
}

// Edits a copy of a property's value and stores it; observers hear of it only when it differs.
template <typename Property, typename Edit>
void modify(Property& property, Edit edit)
{
    auto value = property.value();
    edit(value);
    property.setValue(std::move(value));
}

} // namespace lumvane
