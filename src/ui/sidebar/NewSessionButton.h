#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

struct SessionNeeds;

// Starts a session in a project's folder: at once when only one tool is usable, else through the tool picker.
class NewSessionButton : public View {
public:
    // Without a title it is a small "+".
    NewSessionButton(const SessionNeeds& needs, const Value<QString>& path, const Value<QString>& name, bool titled);
};

} // namespace lumvane
