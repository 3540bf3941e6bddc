#pragma once

#include "base/Task.h"
#include "core/hooks/Messages.h"
#include "ui/kit/Clickable.h"

namespace lumvane {

// A picture that a relayed message names. A click opens its file.
class RelayPicture : public Clickable {
public:
    struct File {
        QString path;
        QImage image;

        bool operator==(const File&) const = default;
    };

    // Reads those that can be read, on a worker thread. Relative names are looked for in `cwd`.
    static Task<QList<File>> load(Messages::Message message, std::optional<QString> cwd);

    explicit RelayPicture(const File& file);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace lumvane
