/*
 * Hands out one cleanup store per project path, reusing a store that is still watched or busy.
 */
#include "app/projects/ProjectCleanups.h"

namespace lumvane {

ProjectCleanups::ProjectCleanups(FolderSizes& sizes)
    : m_sizes(sizes)
{
}

ProjectCleanupStore& ProjectCleanups::open(const QString& path, const QString& name, QObject* page)
{
    // Runs before the lookup, so an idle store of this same path is replaced too.
    std::erase_if(m_stores, [](const auto& kept) { return !kept.second->watched() && !kept.second->busy(); });
    auto& store = m_stores[path];
    if (!store)
        store = std::make_unique<ProjectCleanupStore>(path, m_sizes);
    store->onNotice = onNotice;
    store->watch(name);
    QObject::connect(page, &QObject::destroyed, &m_connections, [this, path] {
        // Looked up by path, since the store may be gone by then.
        if (const auto kept = m_stores.find(path); kept != m_stores.end())
            kept->second->stopWatching();
    });
    return *store;
}

} // namespace lumvane
