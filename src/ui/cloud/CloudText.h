#pragma once

#include <QStringList>

#include <optional>

// Lines made of several parts, of which the absent ones are left out.
namespace lumvane::CloudText {

using Parts = std::initializer_list<std::optional<QString>>;

QString subtitle(Parts parts); // of a page
QString detail(Parts parts); // of a row

} // namespace lumvane::CloudText
