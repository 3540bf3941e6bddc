#pragma once

#include <QString>

#include <optional>

namespace lumvane {

// A relay that is being written, by session ids. The sender may also be Messages::person.
struct RelayDraft {
    QString from;
    std::optional<QString> to = {}; // until one is chosen

    bool operator==(const RelayDraft&) const = default;
};

} // namespace lumvane
