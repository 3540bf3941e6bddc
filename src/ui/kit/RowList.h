#pragma once

#include "ui/kit/Stack.h"

#include <QPointer>
#include <QTimer>

namespace lumvane {

class ScrollArea;

// The half of KeyedList that needs no item type: it keeps one widget for each key, in order.
class RowList : public Widget<RowList> {
public:
    // 0 unless set.
    RowList& spacing(int points);
    RowList& horizontal();
    // Wrapped like words.
    RowList& flow();
    // As many equal columns of at least `narrowestColumn` as fit.
    RowList& grid(int narrowestColumn, int mostColumns = 99);
    // Creates only the rows near the viewport of the ScrollArea around it. For a column, a grid, or a flow whose
    // children are all as wide as its layout says.
    RowList& lazy();

    // Null when there is no such row, or a lazy list has not created it.
    QWidget* row(const QString& key) const { return m_rows.value(key); }
    // Scrolls the row into sight.
    void reveal(const QString& key);

protected:
    RowList();

    // Runs `start` once the list has a parent or is shown.
    void whenAdopted(Action start) { m_start = std::move(start); }
    // Keys must differ.
    void setKeys(const QStringList& keys);
    const QStringList& keys() const { return m_keys; }

    virtual QWidget* createRow(qsizetype index) = 0;
    virtual void forgetRow(const QString& key) = 0;

    bool event(QEvent* event) override;

private:
    // Items `first` up to `end`, and the height of the lines before and after them.
    struct Range {
        qsizetype first = 0;
        qsizetype end = 0;
        int before = 0;
        int after = 0;
    };

    RowList& use(ItemLayout* layout);
    void realize();
    void realizeSoon();
    void showRange(const Range& range);
    Range rangeBetween(int top, int bottom) const;
    void noteHeights();
    int lineHeight(qsizetype index) const;
    int topOf(qsizetype index) const;
    QWidget* rowAt(qsizetype index);
    void keepTabOrder(const QList<QWidget*>& rows);

    ItemLayout* m_layout = nullptr;
    Action m_start;
    QStringList m_keys;
    QHash<QString, QWidget*> m_rows;
    Range m_range;
    bool m_lazy = false;
    bool m_pending = false;
    bool m_realizing = false;
    // Whether the rows near the viewport are made as well as those in it, and the timer that begins to make them.
    bool m_ahead = false;
    QTimer m_soonAhead;
    // For each key its height when it was last shown, or 0.
    QList<int> m_heights;
    int m_estimate = 0;
    QPointer<ScrollArea> m_area;
};

} // namespace lumvane
