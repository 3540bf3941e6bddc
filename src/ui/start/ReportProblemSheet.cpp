/*
 * Builds the problem form and takes it through three states kept in m_sending and m_sent: editing,
 * sending and sent. The labels, the button and the visible half of the sheet follow these values,
 * so send() only changes state and touches no widget. A failure fills m_error and brings the form
 * back to editing with its text kept.
 */
#include "ui/start/ReportProblemSheet.h"

#include "base/Lines.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "core/cloud/CloudStore.h"
#include "core/reports/ProblemReport.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

constexpr qsizetype shortestReport = 3;
constexpr int rowGap = 12;

} // namespace

ReportProblemSheet::ReportProblemSheet(cloud::CloudStore& cloud)
{
    const auto unsent = [this] { return !*m_sent; };
    Column form{
        make<Text>("What happened, and what you expected. The app version and system version are added.",
                   TextStyle::detail),
        make<TextArea>("", m_text)
            .fontSize(TextStyle::compact.size)
            .outline({.border = Theme::muted.opacity(0.4), .radius = Corner::tag})
            .focused()
            .fixedHeight(140)
            .named("What happened"),
        make<TextField>("Email, if you'd like a reply (optional)", m_email).visibleWhen([&cloud] {
            // Someone who is signed in isn't asked for an address. The condition keeps a
            // reference, so `cloud` has to outlive the sheet.
            return !cloud.signedIn();
        }),
        make<CheckBox>("Send crash reports automatically", settings().sendCrashReports),
        make<ErrorLine>(m_error),
    };
    setForm("Report a problem", 480,
            Column{make<Text>("Thanks. The report reached Lumvane.", TextStyle::detail).visibleWhen(m_sent),
                   form.spacing(rowGap).visibleWhen(unsent)},
            {cancelButton([this] { return *m_sent ? "Done" : "Cancel"; }),
             make<Button>([this] { return *m_sending ? "Sending" : "Send"; }, [this] { send(); })
                 .primary()
                 .byDefault()
                 .enabledWhen([this] { return canSend(); })
                 .visibleWhen(unsent)},
            rowGap);
}

bool ReportProblemSheet::canSend() const
{
    // Spaces around the text don't count: "  ok " comes to 2, which is below 3, and the button
    // stays off.
    return !*m_sending && !*m_sent && Strings::count(m_text->trimmed()) >= shortestReport;
}

void ReportProblemSheet::send()
{
    if (!canSend())
        return;
    m_sending.set(true);
    m_error.set(std::nullopt);
    m_scope.run(
        ProblemReport::send(m_text->trimmed(), Lines::trimmedOfSpacesAndTabs(*m_email)),
        [this] {
            // m_sent goes first. With m_sending cleared before it, canSend() would be true between
            // the two lines.
            m_sent.set(true);
            m_sending.set(false);
        },
        [this](const QString& failure) {
            m_error.set(failure);
            m_sending.set(false);
        });
}

} // namespace lumvane
