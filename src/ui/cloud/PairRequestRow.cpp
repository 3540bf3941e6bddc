#include "ui/cloud/PairRequestRow.h"

#include "app/roles/UserActions.h"
#include "core/cloud/CloudStore.h"
#include "ui/kit/Kit.h"

namespace lumvane {

PairRequestRow::PairRequestRow(cloud::CloudStore& cloud, UserActions& actions,
                               const Live<cloud::Pairing::Request>& request, const QString& name, Action changed)
    : m_cloud(cloud)
    , m_actions(actions)
    , m_request(request->id)
    , m_changed(std::move(changed))
{
    Column{
        make<Text>([=] { return request->device + " asks to pair as " + name; }).semibold(),
        make<Text>("Approve only if " + name + " showed you this device name. Type the code it shows.",
                   TextStyle::detail),
        Row{
            make<TextField>("ABCD-EFGH", m_code)
                .mono()
                .fontSize(TextStyle::message.size)
                .onSubmit([this] { approve(); })
                .named("Pairing code")
                .fixedWidth(140),
            make<Button>([this] { return *m_busy ? "Approving" : "Approve"; }, [this] { approve(); })
                .primary()
                .enabledWhen([this] { return !answering() && cloud::Pairing::code(*m_code); }),
            make<Button>("Not mine", [this] { deny(); }).danger().enabledWhen([this] { return !answering(); }),
        },
        make<ErrorLine>(m_error),
    }
        .attachTo(this);
    padding(Space::rows).card().fillWidth();
}

// One answer at a time: a second press, or the other answer, while the first is on its way would send both.
bool PairRequestRow::answering() const
{
    return *m_busy || m_actions.underway(subject());
}

QString PairRequestRow::subject() const
{
    return "pair request " + m_request.lower();
}

void PairRequestRow::approve()
{
    if (answering())
        return;
    m_busy.set(true);
    m_scope.run(m_cloud.approvePairing(m_request, *m_code), [this](const std::optional<QString>& problem) {
        m_error.set(problem);
        m_busy.set(false);
        m_changed();
    });
}

Task<> PairRequestRow::denial(cloud::CloudStore* cloud, Uuid request, QPointer<PairRequestRow> row)
{
    co_await cloud->denyPairing(request);
    if (row)
        row->m_changed();
}

void PairRequestRow::deny()
{
    // A poll may take the row away before the answer comes: the denial runs on, and its failure is still told.
    if (!*m_busy)
        m_actions.attemptOnce(subject(), [cloud = &m_cloud, request = m_request, row = QPointer(this)] {
            return denial(cloud, request, row);
        });
}

} // namespace lumvane
