#pragma once

#include <QObject>
#include <QUrl>

namespace lumvane::test {

// Takes the web links that the application opens, for as long as it lives.
class StandInBrowser : public QObject {
    Q_OBJECT

public:
    StandInBrowser();
    ~StandInBrowser() override;

    QList<QUrl> opened;

    // Waits for the next link that hasn't been taken yet.
    QUrl take();

    // Visits the next link, and gives the address to which its page redirects.
    QUrl follow();

private:
    Q_INVOKABLE void open(const QUrl& link) { opened.append(link); }
};

} // namespace lumvane::test
