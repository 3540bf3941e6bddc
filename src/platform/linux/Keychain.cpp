/*
 * Stores secrets in the desktop's keyring through libsecret, as items found by their service and
 * account attributes. The public functions that use the keyring hand a job to inTurn, which runs
 * it on the queue's single thread and brings the result or the exception back to the awaiting
 * coroutine. The job makes its own Items, which opens the connection. Blocking libsecret requests
 * go through call, so that one shared cancellable can stop them at exit.
 */
#include "platform/Keychain.h"

#include "base/Deferred.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <future>

#include <libsecret/secret.h>

namespace lumvane::Keychain {
namespace {

constexpr int millisecondsToFinishAtExit = 2000;

// The release function is part of the type, so the pointer needs no room for it. Null is never
// released.
template <typename T, auto release = g_object_unref>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(release), release>>;

// Shared by the requests made through call. Once cancelled it stays so, and later requests fail.
GCancellable* atExit()
{
    static GCancellable* const cancellable = g_cancellable_new();
    return cancellable;
}

// Calls a blocking function of GLib's kind, which ends in a cancellable and an error.
template <typename Function, typename... Arguments>
auto call(Function function, Arguments... arguments)
{
    // call(g_bus_get_sync, G_BUS_TYPE_SESSION) runs g_bus_get_sync(G_BUS_TYPE_SESSION, atExit(),
    // &raised). A raised error becomes a Failure, so callers get a result only when there was
    // none.
    GError* raised = nullptr;
    auto result = function(arguments..., atExit(), &raised);
    if (const Owned<GError, g_error_free> error{raised}) {
        // Errors from the other side carry a "GDBus.Error:" prefix with a technical name, which
        // would clutter the message.
        if (error->domain == G_DBUS_ERROR)
            g_dbus_error_strip_remote_error(error.get());
        throw Failure("Keyring error (" + QString::fromUtf8(error->message) + ").");
    }
    return result;
}

// A connection to the Secret Service for the items that match. It is opened for each call, so that a keyring which
// starts late or starts again is found.
class Items {
public:
    explicit Items(const QString& service, const std::optional<QString>& account = {})
    {
        match("service", service);
        if (account)
            match("account", *account);
        try {
            const Owned<GDBusConnection> bus(call(g_bus_get_sync, G_BUS_TYPE_SESSION));
            // By default GLib ends the process when its shared session connection closes.
            g_dbus_connection_set_exit_on_close(bus.get(), false);
            m_service.reset(call(secret_service_open_sync, SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION));
        } catch (const Failure&) {
            throw Failure("The keyring isn't available: no keyring service is running.");
        }
    }

    QStringList accounts() const
    {
        QStringList names;
        for (const auto& item : search()) {
            const Owned<GHashTable, g_hash_table_unref> attributes(secret_item_get_attributes(item.get()));
            if (const auto* account = static_cast<const char*>(g_hash_table_lookup(attributes.get(), "account")))
                names.append(QString::fromUtf8(account));
        }
        return names;
    }

    std::optional<QByteArray> read() const
    {
        const auto items = search();
        if (items.empty())
            return std::nullopt;
        // The search doesn't load secrets, so the wanted one is fetched here. With several matches
        // the first counts.
        call(secret_item_load_secret_sync, items.front().get());
        const Owned<void, secret_value_unref> value(secret_item_get_secret(items.front().get()));
        if (!value)
            throw Failure("The keyring returned no key data.");
        gsize size = 0;
        const char* data = secret_value_get(static_cast<SecretValue*>(value.get()), &size);
        // Copies the bytes, since they belong to the value, which is released on return. Passing
        // the size keeps zero bytes inside the data.
        return QByteArray(data, qsizetype(size));
    }

    void write(const QString& label, const QByteArray& data) const
    {
        const Owned<void, secret_value_unref> value(secret_value_new(data.constData(), data.size(), "text/plain"));
        // An item with the same attributes is updated rather than doubled.
        if (!call(secret_service_store_sync, m_service.get(), nullptr, m_attributes.get(), SECRET_COLLECTION_DEFAULT,
                  qUtf8Printable(label), static_cast<SecretValue*>(value.get())))
            throw Failure("The keyring didn't take the item.");
    }

    void remove() const
    {
        for (const auto& item : search())
            call(secret_item_delete_sync, item.get());
    }

    bool exist() const { return !search().empty(); }

private:
    void match(const char* name, const QString& value)
    {
        g_hash_table_insert(m_attributes.get(), g_strdup(name), g_strdup(qUtf8Printable(value)));
    }

    std::vector<Owned<SecretItem>> search() const
    {
        // Without ALL the search stops at one match. UNLOCK may prompt the user; an item that is
        // still locked afterwards ends in a Failure, for exist and remove as well.
        const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK);
        // Frees only the links of the list; the reference to each item passes to an Owned below.
        const Owned<GList, g_list_free> found(
            call(secret_service_search_sync, m_service.get(), nullptr, m_attributes.get(), flags));
        std::vector<Owned<SecretItem>> items;
        for (const GList* link = found.get(); link; link = link->next)
            items.emplace_back(static_cast<SecretItem*>(link->data));
        if (std::ranges::any_of(items, [](const auto& item) { return secret_item_get_locked(item.get()); }))
            throw Failure("The keyring is locked.");
        return items;
    }

    Owned<GHashTable, g_hash_table_unref> m_attributes{g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)};
    Owned<SecretService> m_service;
};

// One thread keeps the calls in order. At exit a last write may finish, but an unanswered prompt is not waited for.
QThreadPool& queue()
{
    // The pool is never deleted. The routine runs when the application object is destroyed: it
    // gives the work 2 seconds to end, then cancels it and gives the calls up to 2 more to return.
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(1);
        qAddPostRoutine([] {
            if (queue().waitForDone(millisecondsToFinishAtExit))
                return;
            g_cancellable_cancel(atExit());
            queue().waitForDone(millisecondsToFinishAtExit);
        });
        return created;
    }();
    return *pool;
}

template <typename Work, typename Result = std::invoke_result_t<Work&>>
Task<Result> inTurn(Work work)
{
    // Keeps a thrown Failure as well as a value, so that result.get() rethrows it in the coroutine
    // instead of on the pool's thread.
    std::packaged_task<Result()> job(std::move(work));
    auto result = job.get_future();
    const Deferred<> done;
    queue().start([&job, done] {
        // GLib frees some of what a call leaves, such as a proxy's signal subscriptions, later in the context in which
        // the call was made; a context of the call's own lets that happen here and now, rather than on a main loop.
        const Owned<GMainContext, g_main_context_unref> context(g_main_context_new());
        g_main_context_push_thread_default(context.get());
        job();
        while (g_main_context_iteration(context.get(), false)) { }
        g_main_context_pop_thread_default(context.get());
        // Resolves on the application's thread through its event loop, and only after the job has
        // run, so get() finds the result ready.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done.resolve(); }, Qt::QueuedConnection);
    });
    co_await done.wait();
    co_return result.get();
}

QString labelFor(const QString& service, const QString& account)
{
    return "Lumvane: " + account + " (" + service + ')';
}

} // namespace

Task<QStringList> accounts(QString service)
{
    return inTurn([=] { return Items(service).accounts(); });
}

Task<std::optional<QByteArray>> load(QString service, QString account)
{
    return inTurn([=] { return Items(service, account).read(); });
}

Task<> save(QString service, QString account, QByteArray data)
{
    return inTurn([=] { Items(service, account).write(labelFor(service, account), data); });
}

Task<bool> add(QString service, QString account, QByteArray data)
{
    return inTurn([=] {
        // Check and write are one job, so no other job in the queue can come between them.
        const Items items(service, account);
        if (items.exist())
            return false;
        items.write(labelFor(service, account), data);
        return true;
    });
}

Task<> remove(QString service, QString account)
{
    return inTurn([=] { Items(service, account).remove(); });
}

// Blocks the caller with no time limit, unlike the wait at exit.
void finishWork()
{
    queue().waitForDone();
}

} // namespace lumvane::Keychain
