#pragma once

#include "app/relays/RelayDraft.h"
#include "core/hooks/RelayMap.h"
#include "ui/kit/Picker.h"
#include "ui/relays/RelaysView.h"

namespace lumvane {

class RelayComposer;

// An open relay: its two ends, what they have said to each other, and the field for the next message.
class RelayConversation : public View {
public:
    RelayConversation(const RelaysView::Needs& needs, RelayComposer& composer, const Live<QList<RelayMap::Link>>& links,
                      RelayDraft draft);

private:
    // What stands under the messages.
    enum class Bottom { nothing, endedNote, connectCard, composer };

    std::optional<ClaudeSession> source() const;
    std::optional<ClaudeSession> target() const;
    QString name(const QString& id) const;
    Options<QString> options(const QString& current, bool withPerson) const;
    Bottom bottom() const;

    Child end(const QString& label, const QString& current, bool withPerson, std::function<RelayDraft(QString)> choose);
    Child ends();
    Child actions();
    Child messages();
    Child wakeState(const QString& id);
    Child bottomView(Bottom kind);
    Child composer();

    RelaysView::Needs m_needs;
    RelayComposer& m_composer;
    Live<QList<RelayMap::Link>> m_links;
    const RelayDraft m_draft;
};

} // namespace lumvane
