#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Overlay.h"

namespace lumvane {

class AppModel;
class ToolsStore;
struct CodingAgent;

// A card for each usable coding tool, to start in a folder. It checks the tools anew as it opens.
class ToolPicker : public Popover {
public:
    ToolPicker(AppModel& model, const QString& folder);

    // The tool to start without asking, when there is nothing else to offer.
    static std::optional<CodingAgent> onlyChoice(const ToolsStore& tools);

private:
    Action starting(const CodingAgent& tool);

    AppModel& m_model;
    QString m_folder;
    TaskScope m_scope;
};

} // namespace lumvane
