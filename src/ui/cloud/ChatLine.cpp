/*
 * Draws a row of the chat in one of two forms: a folded row as a one-line notice, any other as a
 * message with its sender's face. ChatLine picks the form and builds it anew when the fold, the
 * side or the sender's type changes; other changes reach the widgets through the live row. Code
 * that branches on the row while building must therefore depend on those three alone, or its value
 * must join the key. Within a run of messages, startsGroup brings the name, and endsGroup brings
 * the face and the time.
 */
#include "ui/cloud/ChatLine.h"

#include "base/Format.h"
#include "base/Names.h"
#include "core/cloud/Runtimes.h"
#include "ui/art/SpriteView.h"
#include "ui/conversation/MarkdownView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/kit/TailBubble.h"

namespace lumvane {
namespace {

using cloud::ChatRow;

constexpr int faceSide = 32;
constexpr int widestMessage = 560;
constexpr double roundCorner = 20;
constexpr double tightCorner = 6;
constexpr Color coordinatorFill{0xF2C14E};
constexpr Color coordinatorInk{0x16181D};
// Beside a bubble's words, a little wider than above and below them.
constexpr int bubbleSide = 13;

// The chat's own lines: the tag over a message, a badge by a sender's name, the name, the goal and a notice.
constexpr TextStyle tagStyle{.size = 10.5, .weight = QFont::Bold};
constexpr TextStyle badgeStyle{TextStyle::fine.size, Theme::ink, QFont::Medium};
constexpr TextStyle senderStyle{12.5, Theme::chatInk2, QFont::DemiBold};
constexpr TextStyle goalStyle{11.5, Theme::chatInk2, QFont::DemiBold};
constexpr TextStyle noticeStyle{TextStyle::compact.size, Theme::chatInk2};

struct Tag {
    QString label;
    Color ink;
    Color border;
};

bool isHuman(const ChatRow& row)
{
    return row.message.senderType == cloud::ChatParty::human;
}

// The first match wins: the user's own messages have no tag, and asking for help or being blocked
// outranks a mention. A blocked message that mentions the user reads "Blocked".
std::optional<Tag> tagOf(const ChatRow& row)
{
    if (row.mine)
        return std::nullopt;
    if (row.message.kind == cloud::ChatKind::help)
        return Tag{"Asking for help", Theme::coral, Theme::coral.opacity(0.75)};
    if (row.message.kind == cloud::ChatKind::blocked)
        return Tag{"Blocked", Theme::coral, Theme::coral.opacity(0.75)};
    if (row.tagsMe)
        return Tag{"Mentions you", Theme::gold, Theme::chatGoldLine};
    return std::nullopt;
}

// The corners on the face's side are tight where the sender's run goes on.
QPainterPath cornered(const QRectF& rect, bool right, bool startsGroup)
{
    // Held to half of the shorter side, so that two round corners never overlap. A bubble 200 wide
    // and 32 high gets 16 instead of 20.
    const double far = std::min({roundCorner, rect.height() / 2, rect.width() / 2});
    const double top = startsGroup ? far : tightCorner;
    // The order is that of the names below: top right, top left, bottom left, bottom right. The
    // lower corner by the face is tight in every message, the upper one only in those that don't
    // start a run.
    const std::array radii = right ? std::array{top, far, far, tightCorner} : std::array{far, top, tightCorner, far};
    const auto [topRight, topLeft, bottomLeft, bottomRight] = radii;
    // The path starts under the top right corner and runs counterclockwise, a quarter turn at each
    // corner. arcTo draws a line to where its arc begins, so the straight sides need no calls of
    // their own.
    QPainterPath path({rect.right(), rect.top() + topRight});
    path.arcTo(rect.right() - 2 * topRight, rect.top(), 2 * topRight, 2 * topRight, 0, 90);
    path.arcTo(rect.left(), rect.top(), 2 * topLeft, 2 * topLeft, 90, 90);
    path.arcTo(rect.left(), rect.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft, 180, 90);
    path.arcTo(rect.right() - 2 * bottomRight, rect.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight, 270,
               90);
    path.closeSubpath();
    return path;
}

Decoration bubbleLook(const ChatRow& row)
{
    // bind copies the side and the group flag, so the look is fixed for the row as it is now and
    // has to be made again when the row changes.
    Decoration look{.shape = std::bind(cornered, std::placeholders::_1, row.right, row.startsGroup)};
    const std::optional<Tag> tag = tagOf(row);
    if (row.mine) {
        look.fill = Theme::ownBubble;
        // The tail replaces the cornered shape on the last message of the user's run; bubble()
        // adds the padding it needs.
        if (row.endsGroup)
            look.shape = TailBubble{18};
    } else if (isHuman(row) && !tag) {
        look.fill = Theme::chatThem;
    } else {
        // For senders who are not human, and for people's messages that carry a tag. The tag
        // colors the border and thickens it from 1 to 1.5.
        look.fill = Theme::panel;
        look.border = tag ? tag->border : Theme::line;
        look.borderWidth = tag ? 1.5 : 1;
    }
    return look;
}

Child bubble(const Live<ChatRow>& row)
{
    const auto body = [=] { return row->message.body; };
    const auto tag = [=] { return tagOf(*row).value_or(Tag()); };
    View* view =
        Column{
            make<Text>([=] { return tag().label.toUpper(); }, tagStyle).kerning(0.6).color([=] { return tag().ink; }),
            // Without a session folder, the Markdown can name no file of this computer.
            isHuman(*row) ? Child(make<Text>(body, TextStyle::message).lineSpacing(2).selectable())
                          : make<MarkdownView>(body),
        }
            .spacing(Space::stacked);
    // Runs again when the row changes, since a later message can end this one's place as the last
    // of its run and so take its tail.
    watch(view, [=] {
        // The right side grows by the tail's width, which keeps the words clear of it.
        view->padding(bubbleSide, Space::items, bubbleSide + (row->mine && row->endsGroup ? TailBubble::tailWidth : 0),
                      Space::items);
        view->backdrop() = bubbleLook(*row);
        // The look was changed in place, so the repaint is asked for here.
        view->update();
    });
    return view;
}

Text& badge(const Value<QString>& label, Color fill, Color ink)
{
    return make<Text>(label, badgeStyle).color(ink).lines(1).padding(Space::parts, Space::hairline).capsule(fill);
}

Child nameLine(const Live<ChatRow>& row)
{
    Row line{make<Text>([=] { return Names::shown(row->message.senderName); }, senderStyle).lines(1)};
    // The sender's type is read once here. That is enough, because a change of type makes ChatLine
    // build the row anew.
    if (row->message.senderType == cloud::ChatParty::leader)
        line.add(badge("Coordinator", coordinatorFill, coordinatorInk));
    if (row->message.senderType == cloud::ChatParty::agent)
        line.add(badge([=] { return cloud::Runtimes::label(row->message.runtime.value_or("")); }, Theme::chatSoft,
                       Theme::muted));
    return line.spacing(Space::parts).padding(Space::group, 0, Space::group, Space::stacked).visibleWhen([=] {
        return !row->mine && row->startsGroup;
    });
}

Child goalLine(const Live<ChatRow>& row)
{
    return Row{make<Text>([=] { return row->goal.value_or(""); }, goalStyle)
                   .lines(1)
                   .padding(Space::items, Space::hairline)
                   .capsule(Theme::chatSoft)}
        .padding(Space::group, 0, Space::group, Space::hairline);
}

Child timeLine(const Live<ChatRow>& row)
{
    // The clock is read inside the lambda, so the text is worked out again as it moves on and
    // gains its date after midnight.
    return make<Text>([=] { return ChatLine::timeText(row->message.createdAt, MinuteClock::now()); },
                      TextStyle::caption)
        .padding(Space::group, Space::stacked, Space::group, 0)
        .help([=] { return Format::dayAndTime(row->message.createdAt); })
        .visibleWhen(row.of(&ChatRow::endsGroup));
}

// The circle lies inside the rectangle, and a path's default odd-even fill leaves it open. Only
// the four corners around it are painted.
QPainterPath outsideCircle(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    path.addEllipse(rect);
    return path;
}

Child face(const Live<ChatRow>& row)
{
    View* frame = make<View>().fixedSize(faceSide, faceSide).capsule(Theme::chatFace);
    // A sender without a seed gets one from the id, in lower case so that the spelling of the id
    // doesn't change the face.
    SpriteView* sprite =
        make<SpriteView>([=] { return row->message.spriteSeed.value_or(row->message.senderId.lower()); },
                         [=] { return row->message.runtime.value_or("other"); }, 30);
    // The order of parenting is the order of stacking: the sprite lies lowest, the painted corners
    // cover its edges, and the ring comes on top.
    sprite->setParent(frame);
    sprite->move(1, 5);
    // A widget's mask has jagged edges, so the corners are painted over instead.
    View* corners = make<View>().fixedSize(faceSide, faceSide).fillColor(Theme::night).shape(outsideCircle);
    corners->setParent(frame);
    // Added last, or the painted corners would cover part of the ring.
    if (isHuman(*row))
        make<View>()
            .fixedSize(faceSide, faceSide)
            .rounded(Decoration::capsule)
            .border(Theme::grass, 2)
            .setParent(frame);
    return frame;
}

// Room kept on the far side of a message, so that the two sides read apart.
constexpr int farSide = 60;

Child messageRow(const Live<ChatRow>& row)
{
    Column column{nameLine(row), goalLine(row), bubble(row), timeLine(row)};
    column.spacing(Space::stacked).maxWidth(widestMessage);
    // Only the last message of a run has the face. The others keep a blank of the same width, so
    // the bubbles of the run stay in line.
    const Child avatar =
        Row{make<Switcher>(row.of(&ChatRow::endsGroup), [=](bool ends) { return ends ? face(row) : Child(); }),
            make<View>().fixedSize(faceSide, 1).visibleWhen([=] { return !row->endsGroup; })};
    // Aligned at the bottom, which puts the face beside the end of the run and not its first
    // words.
    View* line = (row->right ? Row{Spacer{farSide}, column.alignRight(), avatar} : Row{avatar, column, Spacer{farSide}})
                     .alignBottom()
                     .fillWidth();
    // The wider gap stands only above the first message of a run.
    watch(line, [=] { line->padding(0, row->startsGroup ? Space::items : 0, 0, 0); });
    return line;
}

Child eventRow(const Live<ChatRow>& row)
{
    const auto words = [=] {
        // simplified() turns line breaks and runs of spaces into single spaces, so the body fits
        // the notice's one line.
        return QList<Span>{{.text = Names::shown(row->message.senderName), .bold = true, .color = Theme::ink},
                           {" · " + row->message.body.simplified()}};
    };
    return Row{
        make<Text>(noticeStyle).spans(words).lines(1).padding(Space::rows, Space::tileLines).capsule(Theme::chatSoft)}
        .alignCenter()
        .padding(0, Space::parts)
        .fillWidth();
}

} // namespace

ChatLine::ChatLine(const Live<ChatRow>& row)
{
    // The three values that the builders read only once. Without one of them here, a row that
    // changed in it would keep its old form.
    const auto kind = [=] { return std::tuple(row->folded(), row->right, row->message.senderType); };
    setContent(this,
               make<Switcher>(kind, [=](const auto&) { return row->folded() ? eventRow(row) : messageRow(row); }));
}

QString ChatLine::timeText(const QDateTime& date, const QDateTime& now)
{
    // Both are compared as local days. At two hours ahead of UTC, a message from 22:30 UTC and a
    // `now` of 05:00 UTC fall on the same day, 00:30 and 07:00, so only the time shows.
    if (date.toLocalTime().date() == now.toLocalTime().date())
        return Format::time(date);
    return Format::monthDayAndTime(date);
}

} // namespace lumvane
