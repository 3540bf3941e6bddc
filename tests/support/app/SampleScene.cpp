#include "support/app/SampleScene.h"

namespace lumvane::test {

MapScene sampleScene(int people)
{
    using enum MapScene::Session::State;
    const QStringList rooms{"billing-api", "docs", "mobile-app", "search on build-server", "storefront", "tooling"};
    const QStringList names{"Fix the checkout total", "Add filters", "claude", "Retry webhooks", "codex-2",
                            "Release notes",          "Tax library"};
    const QStringList tools{"claude", "codex", "gemini", "opencode", "cursor-agent", "grok", "claude", "pi"};
    const QList states{needs, working, idle, working, done, working, idle, working, working, idle, done};

    MapScene scene{"This computer"};
    for (const QString& room : rooms.mid(0, 1 + people / 6))
        scene.projects << MapScene::Project{"folder." + room, room};
    for (int index = 0; index < people; ++index) {
        scene.sessions << MapScene::Session{.id = "terminal.t" + QString::number(index),
                                            .name = names[index % names.size()],
                                            .state = states[index % states.size()],
                                            .project = scene.projects[index * 5 / 4 % scene.projects.size()].id,
                                            .word = Json::nameOf(states[index % states.size()]),
                                            .href = "/local/terminal/t" + QString::number(index),
                                            .program = tools[index % tools.size()]};
    }
    return scene;
}

} // namespace lumvane::test
