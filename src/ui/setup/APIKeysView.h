#pragma once

#include "app/tools/APIKeysStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// Saves API keys and chooses the one that new sessions get. It never shows a key.
class APIKeysView : public View {
public:
    APIKeysView();

protected:
    void showEvent(QShowEvent* event) override;

private:
    APIKeysStore m_store;
};

} // namespace lumvane
