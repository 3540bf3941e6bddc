/*
 * Builds a form over a store of API keys: one section selects, checks or deletes a saved key, the
 * other adds one, and a line below tells the store's message. The widgets keep no state of their
 * own here; they read the store and call it. The store is loaded as the view is shown.
 */
#include "ui/setup/APIKeysView.h"

#include "ui/kit/Kit.h"
#include "ui/kit/NamePicker.h"

#include <QShowEvent>

namespace lumvane {
namespace {

constexpr int controlWidth = 340;

Child savedKeys(APIKeysStore& store)
{
    // The picker has no copy of the selection: it reads the store's, and a choice goes through
    // `select`.
    const Binding<QString> selected([&store] { return store.selected(); },
                                    [&store](const QString& label) { store.select(label); });
    const auto labels = [&store] { return store.labels(); };
    return formSection("Saved keys",
                       {
                           make<BandRow>("Selected key", "",
                                         namePicker("Selected key", selected, "None", labels).maxWidth(controlWidth)),
                           Row{Spacer{}, make<Button>("Check keyring access", [&store] { store.checkSelected(); }),
                               make<Button>("Delete selected key", [&store] { store.removeSelected(); }).danger()}
                               .padding(0, Space::items)
                               .fillWidth()
                               .enabledWhen([&store] { return store.canUseSelected(); }),
                       });
}

Child addKey(APIKeysStore& store)
{
    // Shared by the button and by submitting either field.
    const Action save = [&store] { store.save(); };
    // The row takes its title from the field's accessible name, so the visible label and the one
    // for screen readers are the same.
    const auto field = [&](TextField& input) -> Child {
        return make<BandRow>(input.accessibleName(), "", input.onSubmit(save).fixedWidth(controlWidth));
    };
    return formSection("Add API key",
                       {
                           make<Text>("Name a key after its environment variable, like ANTHROPIC_API_KEY or "
                                      "OPENAI_API_KEY. New sessions get the selected key in that variable.",
                                      TextStyle::caption)
                               .padding(0, Space::items),
                           field(make<TextField>("Name", store.label)),
                           field(make<TextField>("API key", store.value).secure()),
                           Row{Spacer{}, make<Button>("Save to the keyring", save).primary().enabledWhen([&store] {
                                   return store.canSave();
                               })}
                               .padding(0, Space::items)
                               .fillWidth(),
                       });
}

} // namespace

// The sections' callbacks hold the store by reference, so it has to live as long as they do; it is
// a member of this view for that.
APIKeysView::APIKeysView()
{
    // The status row lies outside the scroll area, so that a small window can't hide it.
    Column{
        make<ScrollArea>(Column{savedKeys(m_store), addKey(m_store)}
                             .spacing(Space::block)
                             .padding(Space::sections, 0, Space::sections, Space::rows)),
        make<Text>([this] { return m_store.message(); })
            .selectable()
            .padding(Space::bands, Space::stacked, Space::bands, Space::group),
    }
        .spacing(0)
        .attachTo(this);
}

void APIKeysView::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Those don't load the store again; being shown by the app itself does.
    if (!event->spontaneous())
        m_store.load();
}

} // namespace lumvane
