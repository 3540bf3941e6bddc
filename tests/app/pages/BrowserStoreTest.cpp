#include "app/pages/BrowserStore.h"

#include "support/Test.h"

#include <QImage>
#include <QJsonObject>
#include <QUrl>

namespace lumvane::test {
namespace {

struct StandInPage : BrowserStore::Page {
    QUrl location() const override { return QUrl("http://localhost:3000/"); }
    void visit(const QUrl&) override { }
    void refresh() override { }
    void evaluate(const QString&) override { }
    QImage snapshot() const override { return {}; }
};

TEST(BrowserStore, TakesAPickOnlyFromTextsThatNameAnElement)
{
    BrowserStore store;
    store.page = std::make_unique<StandInPage>();
    store.heard({{"element", "p"}});
    EXPECT_EQ(store.picked(), std::nullopt);

    store.annotate(true);
    for (const QJsonObject& message :
         {QJsonObject{{"text", "One"}}, QJsonObject{{"element", 1}}, QJsonObject{{"element", "li"}, {"text", 5}}})
        store.heard(message);
    EXPECT_EQ(store.picked(), std::nullopt);

    store.heard({{"element", "li"}});
    EXPECT_EQ(store.picked(), (BrowserStore::Picked{"http://localhost:3000/", "li", ""}));
}

// The page on which the element was picked stays in sight when the next one fails to load.
TEST(BrowserStore, AFailedLoadKeepsThePickAndACommittedOneDropsIt)
{
    BrowserStore store;
    store.page = std::make_unique<StandInPage>();
    store.annotate(true);
    store.heard({{"element", "li"}, {"text", "One"}});
    store.didFail("Could not connect to the server.");
    EXPECT_EQ(store.failure.value(), "Could not connect to the server.");
    EXPECT_EQ(store.picked(), (BrowserStore::Picked{"http://localhost:3000/", "li", "One"}));

    store.didCommit();
    EXPECT_EQ(store.picked(), std::nullopt);
    EXPECT_EQ(store.failure.value(), std::nullopt);
}

} // namespace
} // namespace lumvane::test
