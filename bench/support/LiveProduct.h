/*
 * Starts the built application against a private runtime on a virtual desktop, fills that runtime
 * with scripted agents, and finds the processes involved. Agents are started and counted through
 * short-lived stores of their own, apart from the application. The bridge and the server are
 * looked up afresh in the process list on each call, so their numbers stay right after a restart.
 */
#pragma once

#include "base/Dates.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "e2e/VirtualDesktop.h"
#include "platform/Processes.h"
#include "support/BuildPaths.h"
#include "support/PrivateRuntime.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include <QProcess>

namespace lumvane::bench {

// The real application and runtime on an X server of their own, and stand-in agents for them to look after.
class LiveProduct {
public:
    // The members exist before this body runs, so the setting is written with the private runtime
    // already in place.
    LiveProduct() { settings().onboardingCompletedAt.setValue(Dates::now()); }
    // Runs before the members are destroyed, so the application ends while its desktop and runtime
    // are still there.
    ~LiveProduct() { killApplication(); }

    // Each shows the idle screen of a real agent, and then runs `script`.
    void addAgents(int count, const QByteArray& script)
    {
        constexpr int projects = 5;
        const QByteArray screen = test::sourcePath("tests/support/screens/claude-idle.txt").toUtf8();
        const QString program = test::scriptProgram("claude", "cat '" + screen + "'; " + script);
        RuntimeStore store(test::PrivateRuntime::quickOptions());
        test::await(store.start());
        // The folders are kept between calls, so a second call makes no new ones. Agents are dealt
        // out in turn: number 7 goes to project-2.
        while (m_folders.size() < projects)
            m_folders << test::makeRepository("code/project-" + QString::number(m_folders.size()));
        for (int number = 0; number < count; ++number)
            test::await(store.start({.argv = {program}, .cwd = m_folders[number % projects]}));
    }

    static qsizetype liveAgents()
    {
        RuntimeStore store(test::PrivateRuntime::quickOptions());
        test::await(store.start());
        return Lists::filtered(store.agents(), &RuntimeTerminal::live).size();
    }

    void startApplication()
    {
        m_application.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_application.start(test::buildPath("Lumvane/bin/Lumvane"), {});
        // A running process isn't enough: the runtime's connect process must exist and be a direct
        // child of this application.
        if (!test::waitUntil([this] { return Processes::parent(bridge().value_or(0)) == application(); }))
            throw Failure("The application didn't connect to the runtime.");
    }

    void killApplication()
    {
        m_application.kill();
        m_application.waitForFinished();
    }

    Processes::Pid application() const { return Processes::Pid(m_application.processId()); }
    std::optional<Processes::Pid> bridge() const { return runtimeProcess("connect"); }
    // Throws std::bad_optional_access when no server is running, whereas bridge returns an empty
    // optional.
    Processes::Pid server() const { return runtimeProcess("server").value(); }

private:
    // Only one that runs in our throw-away home counts.
    static std::optional<Processes::Pid> runtimeProcess(const QString& command)
    {
        return Lists::first(Processes::all(), [&](Processes::Pid pid) {
            // Argument 0 is the program itself, so the command is at 1. A process whose arguments
            // can't be read doesn't match.
            return Processes::name(pid) == "lumvane-runtime" && Processes::environment("HOME", pid) == Paths::home()
                && Processes::arguments(pid).value_or(QStringList()).value(1) == command;
        });
    }

    test::VirtualDesktop m_desktop;
    test::PrivateRuntime m_runtime;
    QStringList m_folders;
    QProcess m_application;
};

} // namespace lumvane::bench
