#pragma once

#include "core/update/Updater.h"

namespace lumvane {

class AppModel;
class Overlay;

// How the updater's state is told, and the step that the user can take from it.
namespace UpdateResult {

QString title(const Updater::State& state);
QString message(const Updater& updater);
Overlay& alert(AppModel& model, const Updater::State& state);

// Restarts to update, opens the download page, or checks.
QString stepTitle(const Updater::State& state);
void takeStep(AppModel& model);

} // namespace UpdateResult
} // namespace lumvane
