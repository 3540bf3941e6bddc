/*
 * Keeps the target and the callback for the accessors, hidden at zero size.
 */
#include "ui/agent/VoiceButton.h"

namespace lumvane {

VoiceButton::VoiceButton(const Value<QString>& target, std::function<void(const QString&)> insert)
    : m_target(target)
    , m_insert(std::move(insert))
{
    setFixedSize(0, 0);
    hide();
}

} // namespace lumvane
