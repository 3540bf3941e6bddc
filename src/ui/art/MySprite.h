#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Stack.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// The user's own figure in a green ring: their sprite of the hosted workspace when that is known, else the look that
// they chose here.
class MySprite : public View {
public:
    static constexpr int ringRoom = 2;

    MySprite(cloud::CloudStore& store, int size);

private:
    TaskScope m_scope;
};

} // namespace lumvane
