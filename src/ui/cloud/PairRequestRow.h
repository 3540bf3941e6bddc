#pragma once

#include "base/TaskScope.h"
#include "core/cloud/Pairing.h"
#include "ui/kit/Stack.h"

#include <QPointer>

namespace lumvane {

class UserActions;
namespace cloud {
class CloudStore;
}

// A device that asks to pair as the agent `name`, with the field for its code. `changed` follows every answer to it.
class PairRequestRow : public View {
public:
    PairRequestRow(cloud::CloudStore& cloud, UserActions& actions, const Live<cloud::Pairing::Request>& request,
                   const QString& name, Action changed);

private:
    bool answering() const;
    QString subject() const;
    void approve();
    void deny();
    static Task<> denial(cloud::CloudStore* cloud, Uuid request, QPointer<PairRequestRow> row);

    cloud::CloudStore& m_cloud;
    UserActions& m_actions;
    Uuid m_request;
    Action m_changed;
    Live<QString> m_code;
    Live<std::optional<QString>> m_error;
    Live<bool> m_busy;
    TaskScope m_scope;
};

} // namespace lumvane
