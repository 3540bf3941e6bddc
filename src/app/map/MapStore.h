#pragma once

#include "app/map/MapScene.h"
#include "base/TaskScope.h"
#include "core/agents/ScreenDetect.h"

#include <QProperty>

namespace lumvane {

class LocalSessionStore;
class RuntimeStore;
struct RuntimeTerminal;

// What the town map keeps from one visit to the next: the room of each working folder, and the site's page.
class MapStore {
public:
    MapStore(RuntimeStore& runtime, LocalSessionStore& local);

    // The web page, which belongs to the widgets' layer and is made when it is first needed.
    std::unique_ptr<QObject> page;

    // Where a terminal works now. Another machine's disk is out of reach, so there a worktree stands for its project.
    static std::optional<QString> folder(const RuntimeTerminal& terminal);

    // Looks up the project of each new working folder on this computer. Until then a folder is a room of its own.
    Task<> findProjects();
    MapScene::Project project(const std::optional<QString>& folder, const std::optional<QString>& machine = {}) const;

    // The same for the same question of the same terminal, within one run.
    static QString questionID(const QString& address, const ScreenDetect::Question& question);

    // Types the option's number. Never fails: gives the sentence to show when nothing was sent.
    Task<std::optional<QString>> answer(QString id, std::optional<QString> option);

private:
    RuntimeStore& m_runtime;
    LocalSessionStore& m_local;
    QProperty<QHash<QString, QString>> m_found;
    QSet<QString> m_asked; // the folders that have been looked up, or are being
    TaskScope m_scope;
};

} // namespace lumvane
