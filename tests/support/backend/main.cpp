#include "support/StandInBackend.h"

#include <QTextStream>

#include <csignal>
#include <unistd.h>

// Serves the sample workspace, on the port given or on a free one, until it is interrupted.
int main(int argc, char** argv)
{
    using lumvane::test::StandInBackend;
    ::signal(SIGPIPE, SIG_IGN);
    try {
        // Text that is not a number becomes 0, the same as no argument.
        const StandInBackend backend(argc > 1 ? QByteArray(argv[1]).toInt() : 0);
        const QString url = backend.url().toString();
        // The temporary stream flushes at the end of the statement, so the line is out before the
        // process sleeps.
        QTextStream(stdout) << R"({"LumvaneSupabaseURL": ")" << url << R"(", "LumvaneSiteURL": ")" << url
                            << R"(", "LumvanePublishableKey": ")" << StandInBackend::publishableKey << "\"}\n";
        QTextStream(stderr) << "With those preferences, sign in as " << StandInBackend::email << " with the password "
                            << StandInBackend::password << ". The pairing code is " << StandInBackend::pairingCode
                            << ".\n";
        ::pause();
    } catch (const std::exception& error) {
        QTextStream(stderr) << error.what() << '\n';
        return 1;
    }
}
