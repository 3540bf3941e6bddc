#include "app/tools/AcpRegistryStore.h"

#include "support/Test.h"

namespace lumvane::test {
namespace {

QStringList ids(const QList<AcpRegistry::Agent>& agents)
{
    QStringList result;
    for (const AcpRegistry::Agent& agent : agents)
        result << agent.id;
    return result;
}

TEST(AcpRegistryStore, SearchesNameIdAndDescriptionTogether)
{
    scriptProgram("lumvane", R"(echo '{"offline":false,"agents":[
        {"id":"coder","name":"Quill","version":"1.2.0","description":"Writes code","installer":"npx","added":false},
        {"id":"helper","name":"Ink","version":"2","description":"","installer":"uvx","added":false}]}')");
    const AcpRegistryStore store;
    ASSERT_TRUE(waitUntil([&] { return store.listing() || store.error(); }));
    ASSERT_EQ(store.error(), std::nullopt);

    // "ill cod" spans the end of the name "Quill" and the start of the ID "coder". Spaces and tabs
    // around a query are dropped, but not a line break, and the version isn't searched.
    const std::vector<std::pair<QString, QStringList>> queries{
        {"", {"coder", "helper"}},
        {" \t ", {"coder", "helper"}},
        {"HELP", {"helper"}},
        {"ill cod", {"coder"}},
        {"\tink ", {"helper"}},
        {"1.2.0", {}},
        {"npm", {}},
        {"ink\n", {}},
    };
    for (const auto& [query, found] : queries)
        EXPECT_EQ(ids(store.shown(query)), found) << query.toStdString();
}

} // namespace
} // namespace lumvane::test
