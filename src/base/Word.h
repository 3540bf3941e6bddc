#pragma once

#include "base/Json.h"

namespace lumvane {

// A word of a set named with LUMVANE_ENUM that others may add to: compared as its enum, but kept, read and written
// exactly as it came, so that a word we don't know yet is neither refused nor lost.
template <typename Enum>
class Word {
public:
    Word() = default;
    // Not explicit, so that a known word is written as its name: `status = State::idle`.
    Word(Enum known)
        : m_text(Json::nameOf(known))
        , m_known(known)
    {
    }
    explicit Word(QString text)
        : m_text(std::move(text))
        , m_known(Json::named<Enum>(m_text))
    {
    }

    static Word fromJson(const QJsonValue& value, Json::Style style)
    {
        return Word(Json::decode<QString>(value, style));
    }
    QJsonValue toJson(Json::Style /*style*/) const { return m_text; }

    // Nothing for a word that isn't one of the enum's.
    std::optional<Enum> known() const { return m_known; }
    const QString& text() const { return m_text; }

    // The table's entry for this word, else the fallback.
    template <typename T>
    T valueIn(const QHash<Enum, T>& table, const T& fallback) const
    {
        return m_known ? table.value(*m_known, fallback) : fallback;
    }

    bool operator==(const Word& other) const { return m_text == other.m_text; }
    bool operator==(Enum value) const { return m_known == value; }
    friend size_t qHash(const Word& word, size_t seed = 0) { return qHash(word.m_text, seed); }

private:
    QString m_text;
    std::optional<Enum> m_known;
};

} // namespace lumvane
