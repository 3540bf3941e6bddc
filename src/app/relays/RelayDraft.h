#pragma once

#include "base/RecordHash.h"

#include <QString>

#include <optional>

namespace lumvane {

// A relay that is being written, by session ids. The sender may also be Messages::person.
struct RelayDraft {
    QString from;
    std::optional<QString> to = {}; // until one is chosen

    bool operator==(const RelayDraft&) const = default;
    friend size_t qHash(const RelayDraft& draft, size_t seed = 0)
    {
        return RecordHash::of(std::tie(draft.from, draft.to), seed);
    }
};

} // namespace lumvane
