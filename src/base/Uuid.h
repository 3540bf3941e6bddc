#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace lumvane {

// A UUID that is read and written in the plain 8-4-4-4-12 form only.
class Uuid {
public:
    Uuid() = default;

    static Uuid random();
    static std::optional<Uuid> parse(const QString& text);

    QString lower() const { return m_value.toString(QUuid::WithoutBraces); }
    QString upper() const { return lower().toUpper(); }

    bool operator==(const Uuid&) const = default;
    bool operator<(const Uuid& other) const { return lower() < other.lower(); }
    friend size_t qHash(const Uuid& id, size_t seed = 0) { return qHash(id.m_value, seed); }

private:
    QUuid m_value;
};

} // namespace lumvane
