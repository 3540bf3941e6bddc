#pragma once

#include "ui/kit/Stack.h"

#include <functional>

namespace lumvane {

// The place of dictation in an agent's header. Voice input goes through the agents' own voice modes, so it shows
// nothing, takes no room and reacts to nothing; what it would hear goes to `insert`.
class VoiceButton : public View {
public:
    VoiceButton(const Value<QString>& target, std::function<void(const QString&)> insert);

    QString target() const { return m_target(); }
    void insert(const QString& text) const { m_insert(text); }

private:
    Value<QString> m_target;
    std::function<void(const QString&)> m_insert;
};

} // namespace lumvane
