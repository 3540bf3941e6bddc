#pragma once

#include "app/cloud/ComputerToolsStore.h"
#include "ui/cloud/ModelChoices.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// The models that a tool on a paired computer offers, for choosing the one that its sessions start with.
class ModelPicker : public View {
public:
    ModelPicker(ComputerToolsStore& store, const Live<ComputerToolsStore::Tool>& tool,
                const Value<QString>& computerName);

private:
    void resizeEvent(QResizeEvent* event) override;
    Child listing(const Live<cloud::ToolModelList>& list);
    Child modelRow(const Live<ModelChoices::Line>& line);
    QString paidNote(const cloud::ToolModelList& list) const;
    QString keyNote(const cloud::ToolModelList& list) const;

    ComputerToolsStore& m_store;
    Live<ComputerToolsStore::Tool> m_tool;
    Value<QString> m_computerName;
    Live<ModelChoices> m_choices;
};

} // namespace lumvane
