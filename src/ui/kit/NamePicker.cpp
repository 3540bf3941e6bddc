/*
 * Makes a picker whose options come from a closure, so that each run reads `names()` again and
 * puts the empty name first.
 */
#include "ui/kit/NamePicker.h"

#include "base/Names.h"
#include "ui/kit/Picker.h"

namespace lumvane {

Button& namePicker(const QString& name, const Binding<QString>& chosen, const QString& none,
                   const Value<QStringList>& names)
{
    return make<Picker<QString>>(name, chosen, [=] {
        Options<QString> all{{{}, none}};
        for (const QString& each : names())
            all << Option<QString>{each, Names::shown(each)};
        return all;
    });
}

} // namespace lumvane
