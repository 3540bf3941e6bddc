/*
 * Offers the sign-in and follows its state in the cloud store, which the closures hold by
 * reference and which must therefore outlive the view. While a sign-in waits, the main button
 * stays usable to start it again, and a line with a way to cancel appears beneath.
 */
#include "ui/sidebar/SignInButton.h"

#include "core/cloud/CloudStore.h"
#include "ui/kit/StatusParts.h"

namespace lumvane {

SignInButton::SignInButton(cloud::CloudStore& cloud, Qt::AlignmentFlag alignment, Button::Kind kind)
{
    const auto waiting = [&cloud] { return cloud.signingIn(); };
    Stack column = Column{
        make<Button>([waiting] { return waiting() ? "Open sign-in again" : "Sign in with Google"; },
                     [&cloud] { launch(cloud.signIn()); })
            .kind(kind)
            .actsAtOnce(),
        Row{make<Text>("Finish signing in in your browser.", TextStyle::detail),
            make<Button>("Cancel", [&cloud] { cloud.cancelSignIn(); })}
            .visibleWhen(waiting),
        make<ErrorLine>([&cloud] { return cloud.error(); }),
    };
    // Left needs no call, and any value other than left or right is centered.
    if (alignment == Qt::AlignRight)
        column.alignRight();
    else if (alignment != Qt::AlignLeft)
        column.alignCenter();
    column.spacing(Space::parts).attachTo(this);
}

} // namespace lumvane
