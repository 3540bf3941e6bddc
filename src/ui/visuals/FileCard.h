#pragma once

#include "app/pages/FilePreview.h"
#include "base/TaskScope.h"
#include "ui/kit/Stack.h"
#include "ui/visuals/ConversationEnvironment.h"

namespace lumvane {

// A file that an agent made or pointed to: a live page, a thumbnail, or a row that reveals it. A link that leads out of
// the session's folder (or of its own folder, outside a session's) shows as a row, whatever its name says.
class FileCard : public View {
public:
    // `name` is a thumbnail's accessible name.
    FileCard(QString path, QString name, ConversationEnvironment environment);

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    void inspect();
    Child card(const FilePreview& preview);

    QString m_path;
    QString m_name;
    ConversationEnvironment m_environment;
    Live<std::optional<FilePreview>> m_preview;
    TaskScope m_scope;
};

} // namespace lumvane
