#pragma once

#include "app/computer/ContainersStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// This computer's Docker containers, to start and stop.
class ContainersView : public View {
public:
    ContainersView();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ContainersStore m_store;
};

} // namespace lumvane
