#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace lumvane::test {

// Takes the web links that the application opens, or those of other schemes, for as long as it lives.
class StandInBrowser : public QObject {
    Q_OBJECT

public:
    explicit StandInBrowser(QStringList schemes = {"http", "https"});
    ~StandInBrowser() override;

    QList<QUrl> opened;

    // Waits for the next link that hasn't been taken yet.
    QUrl take();

    // Visits the next link, and gives the address to which its page redirects.
    QUrl follow();

private:
    QStringList m_schemes;
    Q_INVOKABLE void open(const QUrl& link) { opened.append(link); }
};

} // namespace lumvane::test
