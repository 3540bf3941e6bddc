#pragma once

#include "base/Watch.h"

#include <QProperty>

#include <concepts>
#include <functional>
#include <memory>

namespace lumvane {

using Action = std::function<void()>;

// A QProperty or a Setting: it stays where it is and is read with `value()`.
template <class Source, class T>
concept ObservableOf = requires(const Source& source) {
    { source.value() } -> std::convertible_to<T>;
} && !std::copy_constructible<Source>;

// What a widget is given to show: a constant, a function that reads properties, or one property or setting.
template <class T>
class Value {
public:
    Value() = default;

    template <class Source>
        requires(!std::same_as<std::remove_cvref_t<Source>, Value>
                 && (std::is_invocable_r_v<T, Source> || ObservableOf<std::remove_cvref_t<Source>, T>
                     || std::convertible_to<Source, T>))
    Value(Source&& source)
    {
        if constexpr (ObservableOf<std::remove_cvref_t<Source>, T>)
            m_read = [observed = &source]() -> T { return observed->value(); };
        else if constexpr (std::is_invocable_r_v<T, Source>)
            m_read = std::forward<Source>(source);
        else
            m_constant = static_cast<T>(std::forward<Source>(source));
    }

    T operator()() const { return m_read ? m_read() : m_constant; }

    // Hands the value to `apply` now and after every change, for as long as `owner` lives.
    void follow(QObject* owner, std::function<void(const T&)> apply) const
    {
        if (m_read)
            watch(owner, [read = m_read, apply = std::move(apply)] {
                const T value = read();
                untracked([&] { apply(value); });
            });
        else
            apply(m_constant);
    }

private:
    T m_constant{};
    std::function<T()> m_read;
};

// An observable value that is shared by its copies, so lambdas capture it by value: a view's own state, or the
// item of a list's row.
template <class T>
class Live {
public:
    Live()
        : Live(T{})
    {
    }
    explicit Live(T value)
        : m_property(std::make_shared<QProperty<T>>(std::move(value)))
    {
    }

    decltype(auto) operator*() const { return m_property->value(); }
    decltype(auto) operator()() const { return m_property->value(); }
    const T* operator->() const { return &m_property->value(); }
    void set(T value) const { m_property->setValue(std::move(value)); }

    // Follows one field, method or function of the value: `item.of(&Request::title)`.
    template <class Field>
    auto of(Field field) const
    {
        return [live = *this, field] { return std::invoke(field, *live); };
    }

private:
    std::shared_ptr<QProperty<T>> m_property;
};

// What a control shows and changes: a Live value, a property, a setting, or a pair of functions.
template <class T>
class Binding {
public:
    Binding(std::function<T()> read, std::function<void(const T&)> write)
        : m_read(std::move(read))
        , m_write(std::move(write))
    {
    }
    Binding(const Live<T>& live)
        : Binding(live, [live](const T& value) { live.set(value); })
    {
    }
    template <ObservableOf<T> Source>
    Binding(Source& source)
        : Binding([&source]() -> T { return source.value(); }, [&source](const T& value) { source.setValue(value); })
    {
    }

    T operator()() const { return m_read(); }
    void set(const T& value) const { m_write(value); }

private:
    std::function<T()> m_read;
    std::function<void(const T&)> m_write;
};

} // namespace lumvane
