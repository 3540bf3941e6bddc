/*
 * Turns a tool's input into the parts of a Shown: a file name, a body of marked runs and the
 * remaining fields as text. of() takes the body from the first case of keys that fits and notes
 * which keys it used, so that fieldsOf() lists whatever is left. Edits go through change(), a line
 * diff, once for a pair of texts or once for each item of an array. raw() covers an input that is
 * no object, and length() adds up a result.
 */
#include "core/hooks/Allowed.h"

#include "base/Json.h"

#include <QJsonArray>

namespace lumvane::Allowed {
namespace {

const QString oldKey = "old_string";
const QString newKey = "new_string";
// Lines of the old text times lines of the new, beyond which a change is shown as all of one, then all of the other.
constexpr qsizetype mostCompared = 1'000'000;

std::optional<QString> text(const QJsonObject& input, const QString& key)
{
    // A missing key gives nothing, while an empty string is still a text: of() can so show empty
    // content as a body and not pass on to the next case.
    const QJsonValue value = input[key];
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

bool isChange(const QJsonValue& edit)
{
    // A single item that fails this leaves the whole array to the fields, as compact JSON, so
    // changes() can read both texts of each item unchecked.
    return edit.isObject() && edit[oldKey].isString() && edit[newKey].isString();
}

QString field(const QString& key, const QJsonValue& value)
{
    return key + ": " + (value.isString() ? value.toString() : QString::fromUtf8(Json::compact(value)));
}

QStringList fieldsOf(const QJsonObject& input, const QStringList& shown)
{
    QStringList fields;
    // QJsonObject keeps its keys sorted, so the fields come out by name, not in the order they
    // were sent.
    for (auto it = input.begin(); it != input.end(); ++it) {
        if (!shown.contains(it.key()))
            fields << field(it.key(), it.value());
    }
    return fields;
}

// Each edit of several, with what it says beyond its two texts ("replace_all: true").
QList<Run> changes(const QJsonArray& edits)
{
    QList<Run> runs;
    for (const QJsonValue edit : edits) {
        if (!runs.isEmpty())
            runs.append({.text = "\n\n"});
        runs += change(edit[oldKey].toString(), edit[newKey].toString());
        if (const QStringList rest = fieldsOf(edit.toObject(), {oldKey, newKey}); !rest.isEmpty())
            runs.append({.text = "\n" + rest.join(u'\n'), .line = Line::note});
    }
    return runs;
}

} // namespace

QList<Run> change(const QString& before, const QString& after)
{
    const QStringList old = before.split(u'\n');
    const QStringList now = after.split(u'\n');
    qsizetype same = 0;
    while (same < old.size() && same < now.size() && old[same] == now[same])
        ++same;
    // The tail is bounded by what the common start left over, so that no line counts twice: from
    // "a" to "a\na" the start takes one line, the tail none, and the second "a" shows as added.
    qsizetype tail = 0;
    while (tail < old.size() - same && tail < now.size() - same
           && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;

    QList<Run> runs;
    // Neighbouring lines of one kind share a run. From "a\nb\nc" to "a\nx\nc" the runs are " a",
    // "\n-b", "\n+x" and "\n c".
    const auto add = [&](Line kind, const QString& line) {
        static const QHash<Line, QChar> marks{{Line::same, u' '}, {Line::removed, u'-'}, {Line::added, u'+'}};
        if (runs.isEmpty() || runs.last().line != kind)
            runs.append({.text = runs.isEmpty() ? QString() : QString(u'\n'), .line = kind});
        else
            runs.last().text += u'\n';
        runs.last().text += marks.value(kind) + line;
    };
    for (qsizetype line = 0; line < same; ++line)
        add(Line::same, old[line]);
    const QStringList gone = old.sliced(same, old.size() - same - tail);
    const QStringList come = now.sliced(same, now.size() - same - tail);
    // The longest run of common lines, where a table of them is small enough; else all the old, then all the new.
    const qsizetype columns = come.size() + 1;
    std::vector<qsizetype> common;
    // Each cell holds the most lines that `gone` from i and `come` from j have in common, filled
    // from the end because it needs the cells after it; the extra row and column stay zero. 999
    // lines against 999 make 1,000,000 cells and still fit, while 1,000 against 1,000 leave
    // `common` empty.
    if ((gone.size() + 1) * columns <= mostCompared) {
        common.resize((gone.size() + 1) * columns);
        for (qsizetype i = gone.size() - 1; i >= 0; --i) {
            for (qsizetype j = come.size() - 1; j >= 0; --j)
                common[i * columns + j] = gone[i] == come[j]
                    ? common[(i + 1) * columns + j + 1] + 1
                    : std::max(common[(i + 1) * columns + j], common[i * columns + j + 1]);
        }
    }
    qsizetype i = 0, j = 0;
    // On a tie the old line goes first, so a replaced line shows its "-" above its "+". The end of
    // `come` and an empty table are tested before any cell is read.
    while (i < gone.size() || j < come.size()) {
        if (!common.empty() && i < gone.size() && j < come.size() && gone[i] == come[j]) {
            add(Line::same, gone[i++]);
            ++j;
        } else if (i < gone.size()
                   && (j == come.size() || common.empty()
                       || common[(i + 1) * columns + j] >= common[i * columns + j + 1])) {
            add(Line::removed, gone[i++]);
        } else {
            add(Line::added, come[j++]);
        }
    }
    for (qsizetype line = old.size() - tail; line < old.size(); ++line)
        add(Line::same, old[line]);
    return runs;
}

Shown of(const QJsonObject& input)
{
    Shown shown;
    QStringList taken;
    const auto take = [&](const QString& key) {
        taken << key;
        return input[key].toString();
    };
    for (const QString& key : {"file_path", "notebook_path"}) {
        // An empty file_path leaves the file empty, so notebook_path still gets its turn; when
        // both have text, the second stays among the fields.
        if (input[key].isString() && shown.file.isEmpty())
            shown.file = take(key);
    }
    // Keys of the cases not chosen stay untaken and so appear as fields: a command "ls" with a
    // description "x" gives the body "ls" and the field "description: x".
    if (const auto command = text(input, "command"); command && !command->isEmpty()) {
        shown.body = {{.text = take("command")}};
        shown.command = true;
    } else if (text(input, "content")) {
        shown.body = {{.text = take("content")}};
    } else if (text(input, "new_source")) {
        shown.body = {{.text = take("new_source")}};
    } else if (text(input, oldKey) && text(input, newKey)) {
        shown.body = change(take(oldKey), take(newKey));
    } else if (const QJsonArray edits = input["edits"].toArray();
               !edits.isEmpty() && std::ranges::all_of(edits, isChange)) {
        taken << "edits";
        shown.body = changes(edits);
    }
    shown.fields = fieldsOf(input, taken);
    return shown;
}

Shown raw(const QJsonValue& input)
{
    const QString text = input.isString() ? input.toString() : QString::fromUtf8(Json::pretty(input)).trimmed();
    // An empty text must give no run at all, or isEmpty() would be false for a body that shows
    // nothing.
    return text.isEmpty() ? Shown() : Shown{.body = {{.text = text}}, .command = true};
}

qsizetype length(const Shown& shown)
{
    qsizetype units = shown.file.size();
    for (const Run& run : shown.body)
        units += run.text.size();
    // With the line feeds between the fields.
    for (const QString& field : shown.fields)
        units += field.size() + 1;
    // Each field was counted with a line feed, one more than lie between them: "a: 1" and "b: 2"
    // make 5 + 5 - 1 = 9.
    return shown.fields.isEmpty() ? units : units - 1;
}

} // namespace lumvane::Allowed
