#pragma once

#include "app/relays/RelayComposer.h"
#include "core/hooks/RelayMap.h"
#include "ui/kit/Stack.h"
#include "ui/relays/RelaysView.h"

namespace lumvane {

// The column beside the relay map: the relay that is open, or else the recent ones.
class RelayPanel : public View {
public:
    RelayPanel(const RelaysView::Needs& needs, const Live<QList<RelayMap::Link>>& links);

private:
    void opened();
    Child recent();
    Child row(const Live<RelayMap::Link>& link);

    RelaysView::Needs m_needs;
    Live<QList<RelayMap::Link>> m_links;
    RelayComposer m_composer;
};

} // namespace lumvane
