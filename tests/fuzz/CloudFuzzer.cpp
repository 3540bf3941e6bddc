/*
 * Feeds arbitrary JSON to the decoders of the cloud records, then calls the methods that turn a
 * decoded record into text, rows or levels. The first byte chooses the record type and the
 * remaining bytes are the reply. Both forms of the reply helper decode with the client's own
 * decoder; one goes on to use the record, the other stops there. Results are thrown away, since
 * only a crash or an escaping exception matters.
 */
#include "core/cloud/AgentDiagnosis.h"
#include "core/cloud/BoardTask.h"
#include "core/cloud/ChatRoom.h"
#include "core/cloud/ChatRow.h"
#include "core/cloud/ChatViewer.h"
#include "core/cloud/CloudAgent.h"
#include "core/cloud/Computer.h"
#include "core/cloud/ComputerTools.h"
#include "core/cloud/CreatedAgent.h"
#include "core/cloud/Goal.h"
#include "core/cloud/LiveAgents.h"
#include "core/cloud/OrgChart.h"
#include "core/cloud/Pairing.h"
#include "core/cloud/SessionDetail.h"
#include "core/cloud/SessionRow.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/TranscriptPage.h"
#include "core/cloud/Workspace.h"

using namespace lumvane;
using namespace lumvane::cloud;

namespace {

// Reads the reply as the client does, and asks the record what the screens ask of it.
template <typename Record, typename Use>
void reply(const QJsonValue& value, Use use)
{
    // A value that does not decode skips the use, so the callbacks below only see complete
    // records.
    if (const auto record = Json::tryDecode<Record>(value, cloud::SupabaseClient::decoder))
        use(*record);
}

template <typename Record>
void reply(const QJsonValue& value)
{
    // For records where decoding is all there is to try, the callback does nothing.
    reply<Record>(value, [](const Record&) { });
}

} // namespace

// Whatever the backend answers, the client reads it or turns it away with a DecodingError, and what it read can be
// shown. The first byte picks the kind of reply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no byte to choose with, and size - 1 would wrap round to a huge length.
    if (size == 0)
        return 0;
    const auto value = Json::parse(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    if (!value)
        return 0;
    // A fixed time keeps runs repeatable: the same input gives the same state line whenever it is
    // replayed.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC);

    // The remainder runs from 0 to 15, so byte 17 picks case 1 and the default takes only 15. No
    // value is left for another kind: a larger divisor would make room, but would also change what
    // saved inputs pick, as byte 16 gives 0 now and would give 16 with a divisor of 17.
    switch (data[0] % 16) {
    case 0:
        // The helper returns void, so the comma after it supplies the 0 that this function
        // returns. The other cases do the same, which is why none needs a break.
        return reply<QList<CloudAgent>>(*value,
                                        [](const auto& agents) {
                                            for (const auto& agent : agents)
                                                (void)agent.stateLabel(), (void)agent.healthLabel(),
                                                    (void)agent.runtimeLabel();
                                        }),
               0;
    case 1:
        return reply<QList<Computer>>(*value,
                                      [&](const auto& computers) {
                                          for (const auto& computer : computers)
                                              (void)computer.stateLine(now), (void)computer.running(),
                                                  (void)computer.queued();
                                      }),
               0;
    case 2:
        // Rows are built from the whole list of messages, so this tries the grouping as well as
        // each row.
        return reply<QList<ChatMessage>>(*value,
                                         [](const auto& messages) {
                                             for (const auto& row : ChatRow::rows(messages, std::nullopt, true))
                                                 (void)row.folded();
                                         }),
               0;
    case 3:
        return reply<SessionDetail>(
                   *value,
                   [](const auto& detail) { (void)detail.title(), (void)detail.statusLabel(), (void)detail.usage(); }),
               0;
    case 4:
        // The record is itself optional, so decoding can succeed and still give no chart; that is
        // checked before its lanes are asked for.
        return reply<std::optional<OrgChart>>(*value,
                                              [](const auto& chart) {
                                                  if (chart)
                                                      (void)chart->lanes();
                                              }),
               0;
    case 5:
        return reply<Pairing>(*value), 0;
    case 6:
        return reply<PairApproval>(*value, [](const auto& approval) { (void)approval.problem(); }), 0;
    case 7:
        return reply<ChatRoom>(*value), 0;
    case 8:
        return reply<TranscriptPage>(*value), 0;
    case 9:
        return reply<QList<Workspace>>(*value,
                                       [](const auto& workspaces) {
                                           for (const auto& workspace : workspaces)
                                               (void)workspace.label(), (void)workspace.settingsPath();
                                       }),
               0;
    case 10:
        // The same value is decoded twice, first as goals and then as tasks. The comma keeps that
        // order, and a failure in the first does not stop the second.
        return reply<QList<Goal>>(*value), reply<QList<BoardTask>>(*value), 0;
    case 11:
        return reply<ComputerTools>(*value), reply<ToolModelList>(*value, [](const auto& list) { (void)list.free(); }),
               0;
    case 12:
        return reply<AgentDiagnosis>(*value), reply<CreatedAgent>(*value), 0;
    case 13:
        return reply<LiveResult>(*value,
                                 [](const auto& result) {
                                     // A result may come without agents, and the empty list then
                                     // makes the loop do nothing. The list is returned by value
                                     // and lives until the loop ends.
                                     for (const auto& agent : result.agents.value_or(QList<LiveAgent>{}))
                                         (void)agent.statusText();
                                 }),
               0;
    case 14:
        return reply<QList<SessionRow>>(*value,
                                        [](const auto& rows) {
                                            for (const auto& row : rows)
                                                (void)row.title();
                                        }),
               0;
    default:
        return reply<std::optional<ChatViewer>>(*value),
               reply<ComputerHealth>(
                   *value,
                   [](const auto& health) {
                       // The system part may be missing from a health record that decodes, so its
                       // lines and levels are asked for only when it is there.
                       if (const auto& system = health.system) {
                           (void)system->machineLine(), (void)system->uptimeLine(), (void)system->loadLine();
                           (void)system->memLine(), (void)system->diskLine(), (void)system->pressureLabel();
                           (void)system->powerModeLabel(), (void)system->versionsLine();
                           (void)system->loadLevel(), (void)system->memLevel(), (void)system->diskLevel();
                       }
                   }),
               0;
    }
}
