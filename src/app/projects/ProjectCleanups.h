#pragma once

#include "app/projects/ProjectCleanupStore.h"

#include <map>
#include <memory>

namespace lumvane {

// Keeps the project pages' cleanup stores, so that a cleanup outlives its page.
class ProjectCleanups {
public:
    explicit ProjectCleanups(FolderSizes& sizes);

    // A store that scans for as long as `page` lives: a fresh one, unless a cleanup of this project still runs.
    ProjectCleanupStore& open(const QString& path, const QString& name, QObject* page);

    // For the failures of a cleanup whose page has closed.
    FailureHandler onNotice = [](const QString&) { };

private:
    FolderSizes& m_sizes;
    std::map<QString, std::unique_ptr<ProjectCleanupStore>> m_stores;
    QObject m_connections;
};

} // namespace lumvane
