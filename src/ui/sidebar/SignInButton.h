#pragma once

#include "ui/kit/Button.h"
#include "ui/kit/Stack.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// Signs in through the browser, says that it waits for it, and shows what went wrong.
class SignInButton : public View {
public:
    explicit SignInButton(cloud::CloudStore& cloud, Qt::AlignmentFlag alignment = Qt::AlignLeft,
                          Button::Kind kind = Button::Kind::plain);
};

} // namespace lumvane
