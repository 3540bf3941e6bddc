#include "ui/agent/ApprovalReader.h"

#include "app/approvals/ApprovalStore.h"
#include "base/Lists.h"
#include "base/Marks.h"
#include "base/Release.h"
#include "ui/kit/DecideButton.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Reader.h"

#include <QTimer>

namespace lumvane {

namespace {

// The file and each other field are fields of one line; the text or the change is read by its lines.
QList<Reader::Part> partsOf(const Allowed::Shown& allowed)
{
    QList<Reader::Part> parts;
    if (!allowed.file.isEmpty())
        parts.append({allowed.file, true});
    // Each run but the first begins with the line feed that ends the one before, which a part has of itself.
    for (qsizetype run = 0; run < allowed.body.size(); ++run) {
        const QString& text = allowed.body[run].text;
        parts.append({run > 0 && text.startsWith(u'\n') ? text.sliced(1) : text, false, allowed.command});
    }
    for (const QString& field : allowed.fields)
        parts.append({field, true});
    return parts;
}

} // namespace

ApprovalReader::ApprovalReader(ApprovalStore& approvals, const Approvals::Request& request, const Marks::Marked& asker,
                               BeatClock& clock)
{
    const Live<bool> read(false);
    // Those of the title and the asker, until the viewer has counted its own.
    Marks::Tally around = Marks::tally(request.tool, {.oneLine = true, .imitations = true});
    around += asker.tally;
    const Live<Marks::Tally> marks(around);
    auto* reader = new Reader(partsOf(request.allowed));
    reader->setAccessibleName("What allowing allows");
    reader->onReadToEnd([=] { read.set(true); });
    // While a worker gives back megabytes, this thread waits to touch any new memory of its own; so the request's other
    // texts are held, shared, until the viewer has laid out its rows and is being read, and given back then.
    auto held = std::make_shared<std::optional<Approvals::Request>>(request);
    reader->onIndexed([=] {
        Marks::Tally all = reader->marks();
        all += around;
        marks.set(all);
        releaseInBackground(std::exchange(*held, std::nullopt));
    });
    // What it shows is the request's file as it was when it was opened: the poll reads a file again once it changes.
    const auto unchanged = [&approvals, id = request.id, stamp = std::pair(request.modified, request.size)] {
        const auto now = Lists::find(approvals.pending(), &Approvals::Request::id, id);
        return now && std::pair(now->modified, now->size) == stamp;
    };
    const auto answer = [=, this, &approvals, id = request.id](Approvals::Answer given) {
        return [=, this, &approvals] {
            if (given == Approvals::Answer::allow && !unchanged())
                return;
            dismiss();
            approvals.answer(id, given);
        };
    };
    setForm(ApprovalStore::ask(request), 600,
            Column{
                make<Text>(asker.text, TextStyle::caption).lines(1),
                make<Text>([=] { return Marks::told(marks()); }, TextStyle::caption).color(Theme::gold),
                Column{reader}.fixedHeight(380).fillColor(Theme::well, Corner::control),
                make<Text>(
                    [=]() -> QString {
                        if (!unchanged())
                            return "This request has changed since you opened it. Close it and read it again.";
                        return read() ? QString() : "Read to the end to allow it.";
                    },
                    TextStyle::caption),
            }
                .spacing(Space::items),
            {cancelButton("Close"), make<DecideButton>("Deny", answer(Approvals::Answer::deny), clock),
             make<DecideButton>("Allow", answer(Approvals::Answer::allow), clock)
                 .onceSeen([=] { return read() && unchanged(); })
                 .primary()});
    // Its keys scroll the text from the start.
    QTimer::singleShot(0, reader, [reader] { reader->setFocus(); });
}

} // namespace lumvane
