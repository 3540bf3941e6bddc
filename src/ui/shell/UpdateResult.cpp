/*
 * Words the updater's state for an alert and for a command, and takes the step that fits it.
 * stepTitle() and takeStep() sort the states alike, into ready, available and the rest, so a
 * change to one needs the same change in the other. alert() takes its title and buttons from the
 * state it is given, while its message and its step come from the model's updater.
 */
#include "ui/shell/UpdateResult.h"

#include "app/AppModel.h"
#include "app/roles/Attention.h"
#include "app/roles/UserActions.h"
#include "core/cloud/Config.h"
#include "platform/Links.h"
#include "ui/kit/Kit.h"

namespace lumvane::UpdateResult {

using Kind = Updater::State::Kind;

QString title(const Updater::State& state)
{
    switch (state.kind) {
    case Kind::downloading:
        return "Downloading Lumvane " + state.text;
    case Kind::ready:
        return "Lumvane " + state.text + " is ready";
    case Kind::available:
        return "Lumvane " + state.text + " is available";
    case Kind::failed:
        return "Couldn't check for updates";
    case Kind::upToDate:
        return "Lumvane is up to date";
    default:
        return "Checking for updates";
    }
}

QString message(const Updater& updater)
{
    switch (updater.state().kind) {
    case Kind::downloading:
        return "It installs when you quit Lumvane, or from Lumvane > Restart to Update once it has downloaded.";
    case Kind::ready:
        return "Restart Lumvane to finish updating, or it updates the next time you quit. Your sessions keep running.";
    case Kind::available:
        // A text from installBlocker() takes the place of the download hint.
        return updater.installBlocker().value_or("Download the new version from " + cloud::Config::siteName() + ".");
    case Kind::failed:
        // Here `text` holds what went wrong, whereas title() uses it as a version for the
        // downloading, ready and available states.
        return updater.state().text;
    case Kind::upToDate:
        return updater.currentVersion() + " is the newest version.";
    default:
        return {};
    }
}

Overlay& alert(AppModel& model, const Updater::State& state)
{
    Alert& alert = make<Alert>(title(state), message(model.updater()));
    // Other states leave the user nothing to decide, so they get a lone OK.
    if (state.kind != Kind::ready && state.kind != Kind::available)
        return alert.button("OK");
    return alert.button(state.kind == Kind::ready ? "Restart Now" : "Download", [&model] { takeStep(model); })
        .cancel("Later");
}

QString stepTitle(const Updater::State& state)
{
    if (state.kind == Kind::ready)
        return "Restart to Update to " + state.text;
    return state.kind == Kind::available ? "Download Lumvane " + state.text + "…" : "Check for Updates…";
}

void takeStep(AppModel& model)
{
    // Read when the step is taken, not when its button or title was made. With neither ready nor
    // available, such as after a failed check, the step is to check again.
    const Kind kind = model.updater().state().kind;
    if (kind == Kind::ready)
        model.attention().restartToUpdate();
    else if (kind != Kind::available)
        model.attention().checkForUpdates();
    else if (!Links::open(Updater::downloadPage()))
        model.actions().notice = "Couldn't open the download page.";
}

} // namespace lumvane::UpdateResult
