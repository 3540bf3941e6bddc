#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Overlay.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {

class ToolsStore;
struct CodingAgent;

// A card for each usable coding tool, to start in a folder. It checks the tools anew as it opens.
class ToolPicker : public Popover {
public:
    ToolPicker(const SessionNeeds& needs, const QString& folder);

    // The tool to start without asking, when there is nothing else to offer.
    static std::optional<CodingAgent> onlyChoice(const ToolsStore& tools);

private:
    Action starting(const CodingAgent& tool);

    SessionNeeds m_needs;
    QString m_folder;
    TaskScope m_scope;
};

} // namespace lumvane
