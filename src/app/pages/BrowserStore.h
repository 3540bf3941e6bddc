#pragma once

#include "app/pages/PageNote.h"
#include "base/TaskScope.h"

#include <QProperty>

class QImage;
class QJsonObject;
class QUrl;

namespace lumvane {

// The browser beside a session: what it shows, and the element on which the user is writing a note.
class BrowserStore {
public:
    // The web page itself, which belongs to the widgets' layer.
    class Page {
    public:
        virtual ~Page() = default;

        virtual QUrl location() const = 0;
        virtual void visit(const QUrl& address) = 0;
        virtual void refresh() = 0;
        // Runs where the site's own scripts cannot see it.
        virtual void evaluate(const QString& script) = 0;
        // What is in sight; null when nothing is.
        virtual QImage snapshot() const = 0;
    };

    struct Picked {
        QString page;
        QString element;
        QString text;

        bool operator==(const Picked&) const = default;
    };

    // Made by the first panel, and then kept with its history. Loading and annotating need it.
    std::unique_ptr<Page> page;

    QProperty<bool> shown;
    QProperty<QString> address;
    QProperty<bool> loading;
    QProperty<bool> canGoBack;
    QProperty<bool> canGoForward;
    QProperty<std::optional<QString>> failure;

    void toggle() { shown = !shown; }

    // Before the first document, and after a load that failed.
    bool isBlank() const { return m_blank; }
    void go();
    void reload();

    bool annotating() const { return m_annotating; }
    std::optional<Picked> picked() const { return m_picked; }
    void annotate(bool on);
    void dropPick();
    // Uses up the pick; nothing when there is none.
    Task<std::optional<PageNote>> finish(QString note);
    // The same, handed to `add` once its snapshot is saved, also when the column that asked for it has gone by then.
    void finish(QString note, PageNote::Receiver add);

    // What the page reports.
    void didCommit();
    void didFinish();
    void didFail(const QString& sentence);
    void heard(const QJsonObject& message);

private:
    void tellScript(const QString& function);

    QProperty<bool> m_blank{true};
    QProperty<bool> m_annotating;
    QProperty<std::optional<Picked>> m_picked;
    TaskScope m_scope;
};

} // namespace lumvane
