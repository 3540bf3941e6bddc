#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace lumvane {

// The user's note on an element of a web page, ready for an agent.
struct PageNote {
    using Receiver = std::function<void(const PageNote&)>;

    // The path of a screenshot in which the element is outlined.
    std::optional<QString> picture;
    // The prompt. It names the screenshot that it is given; give none when the picture travels another way.
    std::function<QString(const std::optional<QString>& screenshot)> text;
};

} // namespace lumvane
