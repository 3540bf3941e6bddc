#pragma once

#include "base/Poller.h"

#include <QProperty>
#include <QUrl>

namespace lumvane {

// Keeps this copy of the application up to date from the signed feed: an update is staged in the caches folder, and
// takes the running bundle's place at quit or on request. Its getters can be watched.
class Updater {
public:
    struct State {
        enum class Kind { idle, checking, upToDate, available, downloading, ready, failed };

        Kind kind = Kind::idle;
        QString text = {}; // the new version, or why it failed

        bool operator==(const State&) const = default;
    };

    struct Options {
        QString bundle;
        QString publicKey;
        qint64 process; // a restart waits for its end
        std::function<void()> quit;

        static Options running();
    };

    explicit Updater(Options options = Options::running());

    static QUrl feedURL();
    static QUrl downloadPage();

    State state() const { return m_state; }
    bool supported() const { return m_supported; }
    QString currentVersion() const { return m_version; }
    std::optional<QString> installBlocker() const;

    bool automatic() const;
    void setAutomatic(bool automatic);

    // Clears what earlier updates left, and begins the automatic checks.
    void start();

    // Never fails: the outcome is the state.
    Task<> check();

    void restartToUpdate();
    void installOnQuit();

private:
    void schedule();
    Task<State> findAndStage();
    void install();
    void relaunchAfterExit() const;

    Options m_options;
    QString m_version = "0";
    bool m_supported = false;
    QProperty<State> m_state;
    QString m_staged;
    bool m_installed = false;
    Poller m_poll;
    TaskScope m_scope;
};

} // namespace lumvane
