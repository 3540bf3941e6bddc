/*
 * Shows a spinner in a sheet, waits for a task that yields a diff as text, then puts either the
 * diff or an error line in the spinner's place. Both public constructors only work out a name and
 * a task and hand them to the private one, which builds the sheet. The task is taken once, so an
 * open sheet doesn't follow later changes.
 */
#include "ui/agent/ChangesSheet.h"

#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "ui/agent/DiffText.h"
#include "ui/kit/HalfRounded.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

constexpr QSize fullSize(860, 620);

// The folder comes by value because the coroutine may run on after the session it was read from
// has gone; the runtime is only referred to and must outlive the task.
Task<QString> changesIn(RuntimeStore& runtime, std::optional<QString> folder)
{
    // Thrown inside the coroutine, this goes to the task's promise and not out of the constructor
    // that made the task.
    if (!folder)
        throw Failure("This session's folder isn't known.");
    co_return co_await runtime.changes(*folder);
}

} // namespace

ChangesSheet::ChangesSheet(RuntimeStore& runtime, const ToolsStore& tools, const RuntimeTerminal& terminal)
    : ChangesSheet(tools.title(terminal), runtime.changes(terminal))
{
}

ChangesSheet::ChangesSheet(RuntimeStore& runtime, const ToolsStore& tools, const ClaudeSession& session)
    : ChangesSheet(tools.title(session), changesIn(runtime, session.cwd))
{
}

ChangesSheet::ChangesSheet(const QString& name, Task<QString> changes)
{
    const QString title = "Changes by " + Names::shown(name);
    const Child spinner = Row{make<Spinner>()}.padding(Space::sections);
    Stack content = Column{spinner}
                        .fill()
                        .padding(0, 0, Space::beside, Space::beside)
                        .fillColor(Theme::night)
                        .shape(HalfRounded{Qt::BottomEdge});
    m_frame =
        Column{
            Row{make<Text>(title, TextStyle::message).semibold().lines(1).fillWidth(), cancelButton("Done")}.padding(
                Space::group),
            make<Divider>(),
            content,
        }
            .spacing(0)
            .padding(Space::hairline);
    setAccessibleName(title);
    setBody(m_frame);

    // May run only once, as it deletes the spinner; the task ends in one of the two callbacks
    // below. The captured stack is const here, so a copy of the handle does the adding.
    const auto show = [=](const Child& loaded) {
        delete spinner.widget();
        Stack(content).add(loaded);
    };
    m_scope.run(
        std::move(changes),
        [=](const QString& text) {
            auto* diff = new DiffText(text);
            show(diff);
            // With the focus in the diff, the keys scroll and copy without a click first.
            diff->setFocus();
        },
        [=](const QString& failure) { show(make<ErrorLine>(failure).padding(Space::group)); });
}

// In a small window the diff scrolls, not the sheet around it.
void ChangesSheet::resizeEvent(QResizeEvent*)
{
    // The smaller of each side counts: a room of 700 by 900 gives a frame of 700 by 620.
    m_frame->setFixedSize(fullSize.boundedTo(room().size()));
}

} // namespace lumvane
