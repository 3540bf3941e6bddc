#pragma once

#include "base/Task.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

namespace lumvane {

// Decoded pictures, shared by all that show them: one decode for each file and size however many ask for it at once,
// kept within a budget of bytes, the least lately asked for let go first. A picture let go still lives with those
// that show it, and is decoded again for the next to ask. Main thread only.
class PictureCache : public QObject {
public:
    using Decode = std::function<Task<QImage>(CancelToken)>;

    static PictureCache& shared();
    // What a file's picture is kept under, for a box of `box` points, as the file was when `modified`.
    static QString keyOf(const QString& shown, QSize box, const std::optional<QDateTime>& modified);
    explicit PictureCache(qint64 budget);

    // Hands `done` the picture kept under `key`, or the one that `decode` gives, unless `receiver` is gone by then. A
    // decode stops once none of its receivers is left. A null picture is handed over but not kept.
    void get(const QString& key, const Decode& decode, QObject* receiver, std::function<void(const QImage&)> done);

    qint64 keptBytes() const { return m_kept.totalCost(); }

private:
    struct Waiting {
        QPointer<QObject> receiver;
        std::function<void(const QImage&)> done;
    };
    struct Decoding {
        CancelToken token;
        QList<Waiting> waiting;
    };

    Task<> decode(QString key, Decode decode, std::shared_ptr<Decoding> decoding);
    void forget(const QString& key, const std::shared_ptr<Decoding>& decoding);

    QCache<QString, QImage> m_kept;
    QHash<QString, std::shared_ptr<Decoding>> m_decoding;
};

} // namespace lumvane
