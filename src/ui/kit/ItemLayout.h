#pragma once

#include <QLayout>

#include <optional>

namespace lumvane {

// The base of the kit's layouts. Children that are hidden or show nothing (an empty text, a list without rows)
// take neither room nor spacing.
class ItemLayout : public QLayout {
public:
    ItemLayout();
    ~ItemLayout() override;

    // Adopts `widget` as the last child, shown at once unless it was hidden on purpose.
    void append(QWidget* widget);
    // Puts the children in this order. All of them must be listed. False when they were in it already.
    bool setOrder(const QList<QWidget*>& widgets);

    // How many children share a line in a list of this width, and the room between lines.
    virtual int columns(int) const { return 1; }
    virtual int lineGap() const { return spacing(); }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int spacing() const override { return m_spacing; }
    void setSpacing(int spacing) override;
    void invalidate() override;

    QSize sizeHint() const final;
    QSize minimumSize() const final;
    Qt::Orientations expandingDirections() const final;
    bool hasHeightForWidth() const final { return true; }
    int heightForWidth(int width) const final;
    void setGeometry(const QRect& rect) final;

    // The axes along which `item` takes whatever room there is.
    static Qt::Orientations growth(const QLayoutItem* item);
    // The width that `item` takes when it has `room` to itself, and its height at a width.
    static int widthIn(const QLayoutItem* item, int room);
    static int heightAt(const QLayoutItem* item, int width);

protected:
    using Items = QList<QLayoutItem*>;

    struct Measures {
        QSize hint{0, 0};
        QSize minimum{0, 0};
        Qt::Orientations growth;
    };

    // The children that take room.
    const Items& present() const;

    virtual Measures measure(const Items& items) const = 0;
    // The children's rectangles from the origin. Without a height, each child gets the one it asks for.
    virtual QList<QRect> arrange(const Items& items, int width, std::optional<int> height) const = 0;

private:
    const Measures& measures() const;
    static bool takesRoom(const QLayoutItem* item);

    Items m_items;
    int m_spacing = 8;
    mutable std::optional<Items> m_present;
    mutable std::optional<Measures> m_measures;
};

} // namespace lumvane
