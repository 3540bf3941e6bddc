#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// What the user wrote, in their bubble at the trailing edge, `inset` clear of the other unless room is short.
class OwnText : public View {
public:
    OwnText(cloud::CloudStore& cloud, const Value<QString>& text, int inset);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_inset;
};

} // namespace lumvane
