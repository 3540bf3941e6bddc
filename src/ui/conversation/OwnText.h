#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// What the user wrote, in their bubble at the trailing edge, `inset` clear of the other.
class OwnText : public View {
public:
    OwnText(cloud::CloudStore& cloud, const Value<QString>& text, int inset);
};

} // namespace lumvane
