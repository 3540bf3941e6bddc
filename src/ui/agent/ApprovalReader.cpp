#include "ui/agent/ApprovalReader.h"

#include "app/ApprovalStore.h"
#include "base/Marks.h"
#include "base/Release.h"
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
    for (const Allowed::Run& run : allowed.body)
        parts.append({parts.isEmpty() || !run.text.startsWith(u'\n') ? run.text : run.text.sliced(1)});
    for (const QString& field : allowed.fields)
        parts.append({field, true});
    return parts;
}

} // namespace

ApprovalReader::ApprovalReader(ApprovalStore& approvals, const Approvals::Request& request, const Marks::Marked& asker)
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
    const auto answer = [=, this, &approvals, id = request.id](Approvals::Answer given) {
        return dismissing([=, &approvals] { approvals.answer(id, given); });
    };
    setForm(ApprovalStore::ask(request), 600,
            Column{
                make<Text>(asker.text, TextStyle::caption).lines(1),
                make<Text>([=] { return Marks::told(marks()); }, TextStyle::caption).color(Theme::gold),
                Column{reader}.fixedHeight(380).fillColor(Theme::well, 6),
                make<Text>([=] { return read() ? QString() : "Read to the end to allow it."; }, TextStyle::caption),
            }
                .spacing(8),
            {cancelButton("Close"), make<Button>("Deny", answer(Approvals::Answer::deny)),
             make<Button>("Allow", answer(Approvals::Answer::allow)).primary().enabledWhen(read)});
    // Its keys scroll the text from the start.
    QTimer::singleShot(0, reader, [reader] { reader->setFocus(); });
}

} // namespace lumvane
