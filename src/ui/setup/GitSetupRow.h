#pragma once

#include "app/tools/GitSetupStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// Says as whom git reaches GitHub, and sets that up in one press for a user who is signed in.
class GitSetupRow : public View {
public:
    GitSetupRow(const Value<bool>& signedIn, cloud::SupabaseClient& client,
                std::optional<GitSetup::GitHub> github = std::nullopt);

private:
    QString title() const;
    QString caption(bool signedIn) const;

    GitSetupStore m_store;
};

} // namespace lumvane
