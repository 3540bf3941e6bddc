/*
 * Rewrites JSON text by copying the spans whose value stays and composing only the rest. `edited`
 * has Reader turn the text into a tree of Nodes that hold byte offsets, then has Writer walk that
 * tree beside the wanted value: equal parts are copied, objects and arrays are matched child by
 * child into Entries, and everything else is laid out anew in the style found in the text. Reader
 * and Writer both refer to the text without owning it, and the offsets mean nothing without those
 * same bytes. The result is parsed again before it is handed out.
 */
#include "base/JsonText.h"

#include "base/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <cctype>
#include <vector>

namespace lumvane::JsonText {
namespace {

struct Child;

// A value where it is written. Positions are byte offsets into the text.
struct Node {
    qsizetype begin = 0;
    qsizetype end = 0;
    char kind = 0; // '{', '[', or 0 for a value without members
    // std::vector may be declared with a type that is still incomplete, which lets Node and Child
    // contain each other.
    std::vector<Child> children;
    qsizetype closing = 0; // where the space before the closing bracket starts
};

// A member or item, with the space around it: after the opening bracket or comma comes its lead, before the next
// comma its trail.
struct Child {
    qsizetype leadBegin = 0;
    qsizetype begin = 0; // of the key, for a member
    qsizetype keyEnd = 0;
    QString key;
    Node value;
    qsizetype trailEnd = 0;
};

// Thrown at any depth of Reader's recursion and caught in `document`, so it doesn't leave the
// class.
struct Malformed { };

class Reader {
public:
    explicit Reader(const QByteArray& text)
        : m_text(text)
    {
    }

    std::optional<Node> document()
    {
        try {
            if (m_text.startsWith("\xEF\xBB\xBF")) // a byte-order mark, which QJsonDocument takes too
                m_at = 3;
            skipSpace();
            Node node = value();
            skipSpace();
            if (m_at != m_text.size())
                return std::nullopt;
            return node;
        } catch (const Malformed&) {
            return std::nullopt;
        }
    }

private:
    // Past the end this gives a NUL, which matches no bracket, quote or comma, so comparing with
    // one needs no bounds check.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    void skipSpace()
    {
        while (m_at < m_text.size() && QByteArrayView(" \t\n\r").contains(m_text[m_at]))
            ++m_at;
    }

    void expect(char character)
    {
        if (peek() != character)
            throw Malformed();
        ++m_at;
    }

    void string()
    {
        expect('"');
        // An escape is skipped as two bytes, so the quote in `\"` doesn't end the string. A
        // backslash at the very end carries `m_at` past the text, where `expect` throws.
        while (m_at < m_text.size() && m_text[m_at] != '"')
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        expect('"');
    }

    QString key(qsizetype begin)
    {
        const auto decoded = Json::parse(m_text.mid(begin, m_at - begin));
        if (!decoded || !decoded->isString())
            throw Malformed();
        return decoded->toString();
    }

    Node value()
    {
        Node node{.begin = m_at};
        const char open = peek();
        if (open == '{' || open == '[') {
            node.kind = open;
            members(node, open == '{' ? '}' : ']');
        } else if (open == '"') {
            string();
        } else {
            // Takes loosely whatever may form a number or a word, even `12ab`; `edited` has let
            // Json::parse judge the text first. The cast keeps bytes above 127 from reaching
            // isalnum as negative numbers, which is undefined.
            while (QByteArrayView("+-.eE").contains(peek()) || std::isalnum(static_cast<unsigned char>(peek())))
                ++m_at;
            if (m_at == node.begin)
                throw Malformed();
        }
        node.end = m_at;
        return node;
    }

    void members(Node& node, char close)
    {
        ++m_at;
        qsizetype leadBegin = m_at;
        skipSpace();
        if (peek() == close) {
            node.closing = leadBegin;
            ++m_at;
            return;
        }
        for (;;) {
            Child child{.leadBegin = leadBegin, .begin = m_at};
            if (node.kind == '{') {
                string();
                child.keyEnd = m_at;
                child.key = key(child.begin);
                skipSpace();
                expect(':');
                skipSpace();
            }
            child.value = value();
            skipSpace();
            child.trailEnd = m_at;
            const char next = peek();
            ++m_at;
            if (next == close) {
                // The space before the closing bracket belongs to the container, not to its last
                // child, or it would move or vanish with that child. In `[1, 2 ]`, `closing` is 5
                // and the last trail is empty.
                child.trailEnd = child.value.end;
                node.closing = child.value.end;
                node.children.push_back(std::move(child));
                return;
            }
            if (next != ',')
                throw Malformed();
            node.children.push_back(std::move(child));
            leadBegin = m_at;
            skipSpace();
        }
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
};

// One member or item of the new text, without its comma.
struct Entry {
    QByteArray lead;
    QByteArray body;
    QByteArray trail;
    qsizetype from = -1; // the child it was, if any
};

class Writer {
public:
    Writer(const QByteArray& text, const Node& top)
        : m_text(text)
        , m_layout(layoutOf(top))
    {
    }

    // Goes down only where the kinds agree, through `object` or `array` and `kept` back to here; a
    // value that changed kind is written anew, with the margin of the line it starts on.
    QByteArray render(const Node& node, const QJsonValue& wanted) const
    {
        if (valueOf(node) == wanted)
            return span(node.begin, node.end);
        if (node.kind == '{' && wanted.isObject())
            return object(node, wanted.toObject());
        if (node.kind == '[' && wanted.isArray())
            return array(node, wanted.toArray());
        return Json::laidOut(wanted, m_layout, margin(node.begin));
    }

private:
    QByteArray span(qsizetype from, qsizetype to) const { return m_text.mid(from, to - from); }

    QJsonValue valueOf(const Node& node) const
    {
        return Json::parse(span(node.begin, node.end)).value_or(QJsonValue(QJsonValue::Undefined));
    }

    // The blanks and tabs that start the line on which `at` lies.
    QByteArray margin(qsizetype at) const
    {
        // Position 0 is handled apart, since QByteArray::lastIndexOf counts a negative start from
        // the end of the text.
        const qsizetype start = at == 0 ? 0 : m_text.lastIndexOf('\n', at - 1) + 1;
        qsizetype stop = start;
        while (stop < at && (m_text[stop] == ' ' || m_text[stop] == '\t'))
            ++stop;
        return span(start, stop);
    }

    QByteArray lead(const Child& child) const { return span(child.leadBegin, child.begin); }
    QByteArray trail(const Child& child) const { return span(child.value.end, child.trailEnd); }

    Entry kept(const Node& node, qsizetype index, const QJsonValue& wanted) const
    {
        const Child& child = node.children[size_t(index)];
        return {lead(child), span(child.begin, child.value.begin) + render(child.value, wanted), trail(child), index};
    }

    // How what is added inside `node` is laid out: on one line when the others are.
    Json::Layout layoutIn(const Node& node) const
    {
        if (node.children.empty() || span(node.begin, node.end).contains('\n'))
            return m_layout;
        const QByteArray gap = node.children.size() > 1 ? lead(node.children[1]) : m_layout.lines ? " " : m_layout.gap;
        return {.lines = false, .colon = m_layout.colon, .gap = gap};
    }

    // The space before a member or item that is added: as before the others of its container.
    QByteArray newLead(const Node& node) const
    {
        const Json::Layout layout = layoutIn(node);
        if (node.children.size() > 1)
            return lead(node.children.back());
        // A lone child's lead follows the opening bracket, not a comma: in `[1]` it is empty, and
        // using it for a second item would give `[1,2]` rather than `[1, 2]` in a document laid
        // out on lines.
        if (!node.children.empty())
            return layout.lines || !lead(node.children.front()).isEmpty() ? lead(node.children.front()) : layout.gap;
        return layout.lines ? layout.lineBreak + margin(node.begin) + layout.indent : QByteArray();
    }

    Entry added(const Node& node, const QByteArray& key, const QJsonValue& value) const
    {
        const QByteArray before = newLead(node);
        const QByteArray indent = before.contains('\n') ? before.mid(before.lastIndexOf('\n') + 1) : margin(node.begin);
        const QByteArray colon = node.kind == '{' && !node.children.empty()
            ? span(node.children.front().keyEnd, node.children.front().value.begin)
            : m_layout.colon;
        return {
            before, key + (key.isEmpty() ? QByteArray() : colon) + Json::laidOut(value, layoutIn(node), indent), {}};
    }

    QByteArray assembled(const Node& node, const QList<Entry>& entries) const
    {
        const char close = node.kind == '{' ? '}' : ']';
        QByteArray text(1, node.kind);
        if (entries.isEmpty())
            return text + close;
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const Entry& entry = entries[index];
            // What follows the opening bracket stays there, whichever entry comes first now.
            QByteArray before = entry.lead;
            // With 0 put in front of `[1, 2]`, the new item takes the empty lead behind the
            // bracket, and the 1, no longer first, takes the lead of the 2: `[0, 1, 2]`.
            if (index == 0 && !node.children.empty())
                before = lead(node.children.front());
            else if (index > 0 && entry.from == 0 && node.children.size() > 1)
                before = lead(node.children[1]);
            if (index > 0)
                text += ',';
            text += before + entry.body + entry.trail;
        }
        if (!node.children.empty())
            text += span(node.closing, node.end - 1);
        else if (m_layout.lines)
            text += m_layout.lineBreak + margin(node.begin);
        return text + close;
    }

    QByteArray object(const Node& node, const QJsonObject& wanted) const
    {
        QList<Entry> entries;
        QSet<QString> written;
        // Backwards, so that the last of equal keys is met first; prepending restores the order.
        // With `a` wanted as 3, `{"a":1,"a":2}` becomes `{"a":1,"a":3}`.
        for (auto index = qsizetype(node.children.size()) - 1; index >= 0; --index) {
            const Child& child = node.children[size_t(index)];
            if (!wanted.contains(child.key))
                continue;
            // Of a key written twice, the last one counts; the others stay as they are.
            const bool counts = !written.contains(child.key);
            written.insert(child.key);
            entries.prepend(counts ? kept(node, index, wanted.value(child.key))
                                   : Entry{lead(child), span(child.begin, child.value.end), trail(child), index});
        }
        // QJsonObject iterates sorted by key, so new members come in that order and not in the
        // order they were inserted.
        for (auto member = wanted.begin(); member != wanted.end(); ++member) {
            if (!written.contains(member.key()))
                entries.append(added(node, Json::compact(member.key()), member.value()));
        }
        return assembled(node, entries);
    }

    // Items that stay are found by a longest common subsequence; between two of them, the items that changed are
    // paired in order, so that an object changed in part keeps the rest of its text.
    QByteArray array(const Node& node, const QJsonArray& wanted) const
    {
        const auto& old = node.children;
        const auto oldCount = qsizetype(old.size());
        const qsizetype newCount = wanted.size();
        QList<QJsonValue> values;
        for (const Child& child : old)
            values.append(valueOf(child.value));
        // `common[i][j]` is the length of the longest common subsequence of the old items from i
        // and the wanted ones from j. The spare row and column of zeros let the last items look
        // one further.
        QList<QList<int>> common(oldCount + 1, QList<int>(newCount + 1, 0));
        for (qsizetype i = oldCount - 1; i >= 0; --i) {
            for (qsizetype j = newCount - 1; j >= 0; --j)
                common[i][j] =
                    values[i] == wanted[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }

        QList<Entry> entries;
        QList<qsizetype> gone;
        // A wanted item without an equal takes over the earliest one in `gone`, so its unchanged
        // parts keep their text; with none left it is new.
        const auto pair = [&](qsizetype j) {
            if (gone.isEmpty()) {
                entries.append(added(node, {}, wanted[j]));
                return;
            }
            entries.append(kept(node, gone.takeFirst(), wanted[j]));
        };
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < oldCount || j < newCount) {
            if (i < oldCount && j < newCount && values[i] == wanted[j] && common[i][j] == common[i + 1][j + 1] + 1) {
                // Those still unpaired were removed; pairing them past an item that stays would
                // break the order.
                gone.clear();
                entries.append(kept(node, i++, wanted[j++]));
            } else if (i < oldCount && (j == newCount || common[i + 1][j] >= common[i][j + 1])) {
                // On a tie the old item goes first, so that it waits in `gone` when its
                // replacement comes. For A, B, C changed to A, X, C, B is set aside, X is paired
                // with it, and C matches.
                gone.append(i++);
            } else {
                pair(j++);
            }
        }
        return assembled(node, entries);
    }

    // Runs while `m_layout` is still being constructed, so it and what it calls may use `m_text`,
    // which is declared earlier, but not `m_layout`.
    Json::Layout layoutOf(const Node& top) const
    {
        Json::Layout layout;
        if (const qsizetype lineEnd = m_text.indexOf('\n'); lineEnd > 0 && m_text[lineEnd - 1] == '\r')
            layout.lineBreak = "\r\n";
        if (!top.children.empty() && !span(top.begin, top.end).contains('\n')) {
            layout.lines = false;
            layout.colon = ":";
        }
        bool indentFound = false;
        bool colonFound = false;
        const auto visit = [&](const auto& self, const Node& node) -> void {
            for (const Child& child : node.children) {
                const QByteArray before = lead(child);
                const QByteArray outer = margin(node.begin);
                const QByteArray inner = margin(child.begin);
                // The first child on a line of its own that is indented further than its
                // container's line gives the unit of indentation: 4 blanks under 2 give 2.
                if (!indentFound && before.contains('\n') && inner.startsWith(outer) && inner.size() > outer.size()) {
                    layout.indent = inner.mid(outer.size());
                    indentFound = true;
                }
                if (!colonFound && node.kind == '{') {
                    const QByteArray colon = span(child.keyEnd, child.value.begin);
                    if (!colon.contains('\n'))
                        layout.colon = colon;
                    colonFound = true;
                }
                self(self, child.value);
            }
        };
        visit(visit, top);
        // `{"a": 1}` has no comma to learn from, so the space after its colon lets a second member
        // come as `, "b": 2`.
        if (!layout.lines)
            layout.gap =
                top.children.size() > 1 ? lead(top.children[1]) : QByteArray(layout.colon.endsWith(' ') ? " " : "");
        return layout;
    }

    const QByteArray& m_text;
    Json::Layout m_layout;
};

} // namespace

std::optional<QByteArray> edited(const QByteArray& text, const QJsonValue& value)
{
    if (!Json::parse(text))
        return std::nullopt;
    const auto top = Reader(text).document();
    if (!top)
        return std::nullopt;
    // What surrounds the top value, a byte-order mark included, is carried over as it is.
    const QByteArray result = text.left(top->begin) + Writer(text, *top).render(*top, value) + text.mid(top->end);
    if (Json::parse(result) != value)
        return std::nullopt;
    return result;
}

} // namespace lumvane::JsonText
