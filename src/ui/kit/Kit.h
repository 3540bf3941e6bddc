#pragma once

// The whole kit, for the source files of views. docs/widgets.md is the tour.

#include "ui/kit/Alert.h"
#include "ui/kit/Band.h"
#include "ui/kit/Button.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/FileChooser.h"
#include "ui/kit/KeyedList.h"
#include "ui/kit/Page.h"
#include "ui/kit/Picker.h"
#include "ui/kit/Progress.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/StatusParts.h"
#include "ui/kit/Stepper.h"
#include "ui/kit/Switcher.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Toggle.h"
