#include "ui/projects/ProjectMetrics.h"

#include "app/projects/ProjectCleanupStore.h"
#include "app/projects/ProjectUsageStore.h"
#include "base/Lists.h"
#include "ui/kit/MinuteClock.h"
#include "ui/kit/Text.h"
#include "ui/projects/FittingLine.h"
#include "ui/projects/ProjectText.h"

namespace lumvane {
namespace {

// A bar for each day; one without commits is a thin base line.
class CommitBars : public Widget<CommitBars> {
public:
    explicit CommitBars(const Value<QList<int>>& perDay) { fixedHeight(14).fillWidth().paintWith(m_perDay, perDay); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_perDay.isEmpty())
            return;
        const int peak = std::max(std::ranges::max(m_perDay), 1);
        const double step = (width() + 1.0) / m_perDay.size();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int day = 0; day < m_perDay.size(); ++day) {
            const int commits = m_perDay[day];
            const double tall = commits > 0 ? std::max(3.0, double(commits) * height() / peak) : 2.0;
            painter.fillRect(QRectF(day * step, height() - tall, step - 1, tall),
                             (commits > 0 ? Theme::grassFill : Theme::line).resolved());
        }
    }

private:
    QList<int> m_perDay;
};

constexpr double figurePoints = 20;

Text& figure(const Value<QString>& value)
{
    return make<Text>(value).fontSize(figurePoints).semibold().equalDigits().lines(1);
}

// A figure that shrinks as far as 70 % of its size to show whole.
Text& fittingFigure(const Value<QString>& value)
{
    return FittingLine::shrinking(figure(value), figurePoints, 0.7);
}

Stack tile(const QString& label, const Child& value, const Child& detail)
{
    return Column{make<Text>(label, TextStyle::caption), value, detail}
        .spacing(Space::beside)
        .padding(Space::group)
        .card()
        .fill();
}

// A tile is too narrow for some captions at any width of the page: rather than cut, they take a second line.
Text& caption(const Value<QString>& text)
{
    return make<Text>(text, TextStyle::caption).lines(2);
}

} // namespace

ProjectMetrics::ProjectMetrics(const QString& path, const ProjectUsageStore& usage, const ProjectCleanupStore& cleanup)
{
    const auto figures = [path, &usage] { return usage.byProject(path).value_or(ProjectUsageStore::Usage()); };
    const auto storage = [=] { return figures().disk ? ProjectText::size(*figures().disk) : "…"; };
    const auto worktrees = [=, &cleanup] {
        return QString::number(std::max<qsizetype>(cleanup.worktrees().size(), figures().worktrees));
    };
    const auto removable = [&cleanup] {
        const qsizetype count = cleanup.ready(MinuteClock::now()).size();
        return count > 0 ? QString::number(count) + " can be removed" : "None to remove";
    };
    const auto docker = [&cleanup] {
        const bool ready = cleanup.docker() == ProjectCleanupStore::DockerState::ready;
        return ready ? ProjectText::size(Lists::sum(cleanup.stacks(), &DockerDisk::Stack::bytes)) : "—";
    };
    const auto commits = [&cleanup] { return cleanup.activity() ? QString::number(cleanup.activity()->week()) : "…"; };
    const auto perDay = [&cleanup] { return cleanup.activity().value_or(RepoActivity()).perDay; };

    const auto read = [&cleanup] { return cleanup.activity().has_value(); };
    // Until the history is read, a blank line keeps the tile as tall as the others.
    const Child bars = Column{
        make<CommitBars>(perDay).visibleWhen(read), make<Text>(" ", TextStyle::caption).visibleWhen([=] {
            return !read();
        })}.spacing(0);
    Row{
        tile("Storage", fittingFigure(storage), caption("Worktrees and Git data")),
        tile("Worktrees", fittingFigure(worktrees), caption(removable)),
        tile("Docker", fittingFigure(docker), caption("This project's containers and data")),
        tile("Commits", figure(commits), bars).help("Commits in the last 7 days; the bars are the last 30 days"),
    }
        .spacing(Space::rows)
        .attachTo(this);
    // The tiles fill the row to one height, but the row keeps to theirs on a page taller than its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

} // namespace lumvane
