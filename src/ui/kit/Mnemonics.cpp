#include "ui/kit/Mnemonics.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <functional>

namespace lumvane::Mnemonics {
namespace {

constexpr const char* leftOut = "lumvane.leftOutTitle";
// The title as `assign` marked it: that letter is only lent, and is chosen again at the next opening, when another
// title may have come to be chosen.
constexpr const char* lent = "lumvane.lentLetter";

struct Label {
    QString plain;
    std::optional<qsizetype> mark; // the index in `plain` of the marked letter
};

Label parsed(const QString& label)
{
    Label parsed;
    for (qsizetype at = 0; at < label.size(); ++at) {
        if (label[at] == u'&' && at + 1 < label.size()) {
            if (label[at + 1] != u'&' && !parsed.mark)
                parsed.mark = parsed.plain.size();
            ++at;
        }
        parsed.plain += label[at];
    }
    return parsed;
}

// The letters of a title that could be its key, in the order of preference: those that begin a word, then the rest.
QList<qsizetype> candidates(const QString& plain)
{
    QList<qsizetype> starts;
    QList<qsizetype> others;
    for (qsizetype at = 0; at < plain.size(); ++at) {
        if (!plain[at].isLetterOrNumber())
            continue;
        (at == 0 || !plain[at - 1].isLetterOrNumber() ? starts : others) << at;
    }
    return starts + others;
}

QChar keyOf(const QString& plain, qsizetype at)
{
    return plain[at].toLower();
}

// The letter that each title is to be marked with, by its index in the title's plain text: the titles that have one
// keep it, and as many others as possible get one of their own, the first letter of a word where they can. Titles that
// can't be chosen now go without first where there are too few letters.
QHash<qsizetype, qsizetype> choose(const QList<Label>& labels, const QList<bool>& enabled)
{
    QHash<QChar, qsizetype> holder; // which title holds each letter
    QSet<qsizetype> fixed; // the titles that chose their own
    for (qsizetype title = 0; title < labels.size(); ++title) {
        if (const Label& label = labels[title]; label.mark && *label.mark < label.plain.size()) {
            holder.insert(keyOf(label.plain, *label.mark), title);
            fixed << title;
        }
    }

    // As many titles as possible get a letter: one that is taken goes to a title that wants it more only when its
    // holder can move to another (a bipartite matching by augmenting paths).
    QHash<qsizetype, qsizetype> chosen;
    const std::function<bool(qsizetype, QSet<QChar>&)> place = [&](qsizetype title, QSet<QChar>& seen) {
        const QString& plain = labels[title].plain;
        for (const qsizetype at : candidates(plain)) {
            const QChar key = keyOf(plain, at);
            if (seen.contains(key))
                continue;
            seen << key;
            const auto current = holder.find(key);
            if (current != holder.end() && (fixed.contains(*current) || !place(*current, seen)))
                continue;
            holder.insert(key, title);
            chosen.insert(title, at);
            return true;
        }
        return false;
    };
    // Those that can be chosen now first: a path that augments never takes a letter from a title, so where there are
    // too few letters it is one that can't be chosen now that goes without.
    for (const bool now : {true, false}) {
        for (qsizetype title = 0; title < labels.size(); ++title) {
            QSet<QChar> seen;
            if (!labels[title].mark && enabled[title] == now)
                place(title, seen);
        }
    }

    // Where the titles hold fewer letters than there are titles, some share one, which then goes from one to the next.
    // Not with a title that can't be chosen now: the letter would stop there.
    for (qsizetype title = 0; title < labels.size(); ++title) {
        if (labels[title].mark || chosen.contains(title))
            continue;
        const QString& plain = labels[title].plain;
        const QList<qsizetype> letters = candidates(plain);
        const auto free = std::ranges::find_if(letters, [&](qsizetype at) {
            const auto current = holder.find(keyOf(plain, at));
            return current == holder.end() || enabled[*current];
        });
        if (free != letters.end())
            chosen.insert(title, *free);
    }
    return chosen;
}

} // namespace

QString marked(const QString& plain, qsizetype mark)
{
    QString label;
    for (qsizetype at = 0; at < plain.size(); ++at) {
        if (at == mark)
            label += u'&';
        label += plain[at] == u'&' ? QString("&&") : QString(plain[at]);
    }
    return label;
}

void assign(QWidget* menuOrBar)
{
    QList<QAction*> actions = menuOrBar->actions();
    actions.removeIf([](const QAction* action) {
        return action->isSeparator() || action->text().isEmpty() || action->property(leftOut).toBool();
    });
    QList<Label> labels;
    QList<bool> enabled;
    for (const QAction* action : actions) {
        labels << parsed(action->text());
        if (action->property(lent).toString() == action->text())
            labels.last().mark.reset();
        enabled << action->isEnabled();
    }
    const QHash<qsizetype, qsizetype> chosen = choose(labels, enabled);
    for (qsizetype title = 0; title < actions.size(); ++title) {
        if (labels[title].mark)
            continue;
        const QString label = marked(labels[title].plain, chosen.value(title, -1));
        actions[title]->setText(label);
        actions[title]->setProperty(lent, label);
    }
    for (const QAction* action : menuOrBar->actions()) {
        if (action->menu())
            assign(action->menu());
    }
}

QList<std::optional<qsizetype>> letters(const QStringList& titles)
{
    QList<Label> labels;
    for (const QString& title : titles)
        labels << Label{title};
    // The first keeps its first letter, where the others would take it from it.
    if (!labels.isEmpty() && !candidates(titles.first()).isEmpty())
        labels.first().mark = candidates(titles.first()).first();
    QHash<qsizetype, qsizetype> chosen = choose(labels, QList<bool>(titles.size(), true));
    if (!labels.isEmpty() && labels.first().mark)
        chosen.insert(0, *labels.first().mark);
    QHash<QChar, int> holders;
    for (const auto [title, at] : chosen.asKeyValueRange())
        ++holders[keyOf(titles[title], at)];
    QList<std::optional<qsizetype>> marks(titles.size());
    for (const auto [title, at] : chosen.asKeyValueRange()) {
        if (holders[keyOf(titles[title], at)] == 1)
            marks[title] = at;
    }
    return marks;
}

bool isLetterKey(const QKeyEvent* event, const QString& title, qsizetype at)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier || at < 0 || at >= title.size())
        return false;
    // The key's own letter, as the text that it types changes with Shift and the layout.
    const QString typed = QKeySequence(event->key()).toString();
    return typed.size() == 1 && typed[0].toLower() == keyOf(title, at);
}

void leaveOut(QAction* action)
{
    action->setProperty(leftOut, true);
}

void keep(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { assign(menu); });
}

QString stripped(const QString& label)
{
    return parsed(label).plain;
}

} // namespace lumvane::Mnemonics
