/*
 * Shows a file in the form that its latest FilePreview calls for. The card starts from the preview
 * last seen for the path, then inspects the file at once, at each change of the minute clock and
 * whenever the pointer enters. Each result goes into `m_preview`, whose Switcher builds the
 * content anew through card().
 */
#include "ui/visuals/FileCard.h"

#include "base/Paths.h"
#include "platform/FileManager.h"
#include "platform/Links.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/visuals/AgentPage.h"
#include "ui/visuals/CardRow.h"
#include "ui/visuals/Thumbnail.h"

namespace lumvane {
namespace {

// The desktop's icon for a kind of file, or one of ours when its theme has none.
class FileIcon : public View {
public:
    // The order of the names matters: the first that the desktop's theme has is used. If it has
    // none, `m_themed` stays null and paintEvent() draws the symbol instead.
    explicit FileIcon(const QStringList& names)
        : m_symbol(names.contains("folder") ? Symbol::folder : Symbol::document)
    {
        fixedSize(CardRow::iconSide, CardRow::iconSide);
        if (const auto name = std::ranges::find_if(names, QIcon::hasThemeIcon); name != names.end())
            m_themed = QIcon::fromTheme(*name);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_themed.isNull())
            paintSymbol(painter, m_symbol, rect().adjusted(2, 2, -2, -2), Theme::muted);
        else
            m_themed.paint(&painter, rect());
    }

private:
    Symbol m_symbol;
    QIcon m_themed;
};

} // namespace

// The preview is looked up from `m_path` and `m_environment`, so both must stay declared before
// `m_preview`. While it is empty the Switcher gets no content.
FileCard::FileCard(QString path, QString name, ConversationEnvironment environment)
    : m_path(std::move(path))
    , m_name(std::move(name))
    , m_environment(std::move(environment))
    , m_preview(FilePreview::lastSeen(m_path, m_environment.sessionFolder()))
{
    setContent(this, make<Switcher>(m_preview, [this](const auto& now) { return now ? card(*now) : nullptr; }));
    onChange(this, MinuteClock::now, [this](const QDateTime&) { inspect(); }, Initially::call);
}

void FileCard::enterEvent(QEnterEvent*)
{
    inspect();
}

void FileCard::inspect()
{
    m_scope.restart();
    m_scope.run(FilePreview::of(m_path, m_environment.sessionFolder()),
                [this](const FilePreview& now) { m_preview.set(now); });
}

Child FileCard::card(const FilePreview& preview)
{
    using enum FilePreview::Kind;
    const QString fileName = Paths::lastComponent(m_path);
    // What was looked at, not what a link put in the name's place since leads to.
    const auto open = [shown = preview.shown] { Links::open(QUrl::fromLocalFile(shown)); };
    // This row stands outside any Clickable, since there is nothing left to open or reveal.
    if (preview.kind == missing)
        return make<CardRow>(fileName, "No longer on this computer");
    if (preview.kind == page) {
        return Column{make<AgentPage>(AgentPage::Source{AgentPage::Source::Kind::file, preview.shown}, m_environment),
                      make<Button>("Open " + fileName, open).link().fontSize(TextStyle::compact.size)}
            .spacing(Space::parts);
    }
    // The modification time is handed on with the path, so that the thumbnail is tied to the file
    // as it was inspected.
    if (preview.kind == picture) {
        return make<Clickable>(make<Thumbnail>(preview.shown, preview.box, preview.modified), open)
            .flat()
            .named(m_name.isEmpty() ? fileName : m_name)
            .help(m_path);
    }
    // Every other kind ends here. The row reveals `m_path` itself, whereas a page or picture opens
    // `preview.shown`; for a link, the user sees where the link lies.
    const QString folder = Paths::abbreviatingHome(Paths::parent(m_path));
    return make<Clickable>(make<CardRow>(fileName, folder, make<FileIcon>(preview.iconNames)),
                           [this] { FileManager::reveal(m_path); })
        .flat()
        .maxWidth(CardRow::widest);
}

} // namespace lumvane
