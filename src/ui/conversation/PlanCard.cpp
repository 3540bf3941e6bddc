/*
 * Draws a plan as a card: a header with title, count and dots, and under it a list of steps that
 * folds. The header, the rows and their markers read the plan and the session through live values,
 * so they follow changes without the card being built again. Whether the steps show goes through
 * expanded(), which the folding part reads and a click on the header flips. The session's activity
 * shows at the active step, as the sprite's motion, a loader or a "Needs you".
 */
#include "ui/conversation/PlanCard.h"

#include "ui/art/KinnSprite.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusColor.h"
#include "ui/kit/Unfolding.h"

#include <QVariantAnimation>

namespace lumvane {
namespace {

using Status = SessionPlan::Status;
using Activity = ClaudeSession::Activity;

constexpr int glyphSide = 12;

class PixelCheck : public Widget<PixelCheck> {
public:
    PixelCheck() { fixedSize(glyphSide, glyphSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::grass.resolved());
        // The tick goes down from (2, 6) to its lowest point at (4, 8), then up to (9, 3).
        for (int x = 2; x <= 9; ++x)
            painter.fillRect(QRectF(x, 8 - std::abs(x - 4), 1.5, 1.5), Theme::white.resolved());
    }
};

class PixelBox : public Widget<PixelBox> {
public:
    PixelBox() { fixedSize(glyphSide, glyphSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Dashes of 2 with a gap of 1 start at 0, 3, 6 and 9. The first call draws them along the
        // top and bottom edges, the second along the left and right.
        for (int along = 0; along < glyphSide; along += 3) {
            for (const int edge : {0, glyphSide - 1}) {
                painter.fillRect(along, edge, 2, 1, Theme::muted.resolved());
                painter.fillRect(edge, along, 1, 2, Theme::muted.resolved());
            }
        }
    }
};

// A square for each of the first steps. One that gets done fades to green.
class ProgressDots : public Widget<ProgressDots> {
public:
    // The animation runs over the number of done steps, not over an opacity, so a single value
    // drives the whole row of dots and several steps can light up one after another.
    explicit ProgressDots(const Value<SessionPlan>& plan)
    {
        m_fade.setDuration(200);
        m_fade.setEasingCurve(QEasingCurve::OutQuad);
        connect(&m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        plan.follow(this, [this](const SessionPlan& now) {
            m_count = static_cast<int>(std::min(now.steps.size(), mostDots));
            // The last dot needs no gap after it: 3 dots take 3 * 6 - 2 = 16. Without steps that
            // would be -2, hence the lower bound.
            fixedSize(std::max(m_count * pitch - 2, 0), side);
            // A double, so that the fade passes through fractions. It counts steps beyond the last
            // dot too, which the clamp in paintEvent() absorbs.
            const double done = now.doneCount();
            const bool fades = isVisible() && !Theme::reducesMotion();
            // Starting from the value now shown lets a change in the middle of a fade go on
            // without a jump. Hidden, or with motion reduced, both ends are the same and nothing
            // fades.
            const QVariant from = fades ? m_fade.currentValue() : done;
            m_fade.stop();
            m_fade.setKeyValues({{0, from}, {1, done}});
            m_fade.start();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int index = 0; index < m_count; ++index) {
            const QRect dot(index * pitch, 0, side, side);
            // Halfway from 2 to 3 done steps the value is 2.5: dots 0 and 1 are fully lit, dot 2
            // is at 0.5 and later ones at 0. The green lies over a grey square, which shows
            // through until the dot is lit.
            const double lit = std::clamp(m_fade.currentValue().toDouble() - index, 0.0, 1.0);
            painter.fillRect(dot, Theme::muted.opacity(0.3).resolved());
            painter.fillRect(dot, Theme::grass.opacity(lit).resolved());
        }
    }

private:
    static constexpr qsizetype mostDots = 12;
    static constexpr int side = 4;
    static constexpr int pitch = side + 2;

    QVariantAnimation m_fade;
    int m_count = 0;
};

Child person(const Value<ClaudeSession>& session, double scale, const Value<KinnMotion>& motion)
{
    return make<KinnSprite>([session] { return session().sessionID; }, [session] { return session().tool; }, scale,
                            motion);
}

KinnMotion motionOf(Activity activity)
{
    if (activity == Activity::working)
        return KinnMotion::busy;
    return activity == Activity::needsYou ? KinnMotion::hop : KinnMotion::stand;
}

// An unfinished plan goes by its intro, or "Plan" without one; a finished one gives its count,
// such as "All 4 steps done".
QString title(const SessionPlan& plan)
{
    if (!plan.finished())
        return plan.intro.value_or("Plan");
    return plan.steps.size() == 1 ? QString("Step done") : QString("All %1 steps done").arg(plan.steps.size());
}

QString progress(const SessionPlan& plan)
{
    return QString::number(plan.doneCount()) + " of " + QString::number(plan.steps.size());
}

} // namespace

// A step with its place in the plan, counted from 1, because a row is given its own line and not
// the list around it.
struct PlanCard::Line {
    qsizetype number = 0;
    SessionPlan::Step step;

    // Keys the rows, so that a row belongs to its step and not to its place in the list.
    QString id() const { return step.id; }
    bool active() const { return step.status == Status::active; }
    QList<Span> words() const
    {
        return {
            {.text = active() ? step.active.value_or(step.title) : step.title, .struck = step.status == Status::done}};
    }
    // Puts into words what the row shows by marker, strike and weight, as in "Step 2, Write tests,
    // under way". It keeps to the title even while the step is active, unlike words().
    QString spoken() const
    {
        const QString state = step.status == Status::done ? "done" : active() ? "under way" : "to do";
        return "Step " + QString::number(number) + ", " + step.title + ", " + state;
    }
    bool operator==(const Line&) const = default;
};

PlanCard::PlanCard(const Value<SessionPlan>& plan, const Value<ClaudeSession>& session)
    : m_plan(plan)
    , m_session(session)
{
    const auto lines = [plan] {
        QList<Line> numbered;
        for (const SessionPlan::Step& step : plan().steps)
            numbered.append({numbered.size() + 1, step});
        // The size is read before the line is added, so the first one gets 0 + 1 = 1.
        return numbered;
    };
    // The gap above the steps is padding inside the folding part, and the card's column has no
    // spacing, so a folded card keeps no empty strip below its header.
    const auto steps = [this, lines]() -> Child {
        return Column{make<KeyedList<Line>>(lines, &Line::id, [this](Live<Line> line) { return stepRow(line); })
                          .spacing(Space::stacked)}
            .padding(0, Space::items, 0, 0);
    };
    // A plan that finishes folds up gently; a click folds or unfolds it at once.
    QEasingCurve easeOut(QEasingCurve::OutQuad);
    // Nothing has to be set for a finished plan to fold: expanded() then turns from m_open, which
    // starts true, to m_unfolded, which starts false. Should the plan gain an open step again,
    // m_open counts once more as it was left.
    m_steps = make<Unfolding>([this] { return *expanded(); }, steps, Unfolding::Motion{200, easeOut});
    setContent(this,
               Column{header(), m_steps}
                   .spacing(0)
                   .padding(Space::block, Space::group)
                   .fillColor(Theme::panel, Corner::inner)
                   .border(Theme::line));
    fillWidth().maxWidth(620).padding(0, Space::items);
}

Child PlanCard::header()
{
    const Stack content = Row{
        Row{person(m_session, 0.75, KinnMotion::stand)}.alignCenter().fixedSize(14, 18).visibleWhen(
            [this] { return m_plan().finished(); }),
        make<Text>([this] { return title(m_plan()); }, TextStyle::strong).lines(2).fillWidth(),
        make<Text>([this] { return progress(m_plan()); }, TextStyle::caption).equalDigits().rigid(),
        make<ProgressDots>(m_plan),
    };
    const auto toggle = [this] {
        // Has to come before the change, which would otherwise fold or unfold with the motion.
        m_steps->jumpNext();
        // Flips whichever of the two states counts now, so unfolding a finished plan leaves m_open
        // alone.
        expanded().set(!*expanded());
    };
    return make<Clickable>(content, toggle).flat().named([this] {
        return "Plan, " + progress(m_plan()) + " steps done";
    });
}

Child PlanCard::stepRow(const Live<Line>& line)
{
    // True for the active step alone and for one activity at a time, so the loader and "Needs you"
    // never show together.
    const auto whileActive = [=, this](Activity activity) {
        return line->active() && m_session().activity() == activity;
    };
    return Row{
        make<Switcher>([line] { return line->step.status; }, [this](Status status) { return marker(status); }),
        make<Text>()
            .spans(line.of(&Line::words))
            .strikeLine(Theme::muted, 0.6)
            .weight([line] { return line->active() ? QFont::Medium : QFont::Normal; })
            .color([line] { return line->active() ? Theme::ink : Theme::muted; })
            .lines(2),
        make<PixelLoader>(Theme::gold, 3).visibleWhen([=] {
            return whileActive(Activity::working) && !Theme::reducesMotion();
        }),
        make<Text>("Needs you", TextStyle::caption)
            .medium()
            .color(statusColor(Activity::needsYou))
            .rigid()
            .visibleWhen([=] { return whileActive(Activity::needsYou); }),
    }
        .spacing(Space::rows)
        .named(line.of(&Line::spoken));
}

// Called again when a step's status changes. The box has a fixed size because the sprite and the
// 12-point glyphs differ in theirs, and the titles should line up. The sprite's motion is read
// from the session later too, so it changes without a new marker.
Child PlanCard::marker(Status status)
{
    const auto glyph = [&]() -> Child {
        if (status == Status::active)
            return person(m_session, 0.9, [this] { return motionOf(m_session().activity()); });
        return status == Status::done ? Child(make<PixelCheck>()) : Child(make<PixelBox>());
    };
    return Row{glyph()}.alignCenter().fixedSize(22, 26);
}

} // namespace lumvane
