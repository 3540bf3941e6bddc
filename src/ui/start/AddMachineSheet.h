#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class RuntimeStore;
class RuntimeStore;
struct RuntimeMachine;

// Adds a computer that the runtime reaches over SSH, and lists and removes those it knows.
class AddMachineSheet : public Sheet {
public:
    explicit AddMachineSheet(RuntimeStore& runtime);

private:
    Child machineRow(const Live<RuntimeMachine>& machine);
    bool canAdd() const;
    void add();

    RuntimeStore& m_runtime;
    Live<QString> m_target;
    Live<QString> m_name;
    Live<bool> m_adding;
    Live<std::optional<QString>> m_error;
    TaskScope m_scope;
};

} // namespace lumvane
