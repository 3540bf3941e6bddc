#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// What the user said, in a bubble. With `showsSprite` the bubble has a tail that points at their figure; it ends at
// the same place either way.
class OwnMessage : public View {
public:
    OwnMessage(cloud::CloudStore& store, const Value<bool>& showsSprite, const Child& content);
};

} // namespace lumvane
