/*
 * Drops the absent parts of a line and joins the rest with a middle dot, so a missing part leaves
 * no stray separator; without any part the result is empty.
 */
#include "ui/cloud/CloudText.h"

namespace lumvane::CloudText {
namespace {

QStringList present(Parts parts)
{
    QStringList texts;
    for (const auto& part : parts) {
        if (part)
            texts << *part;
    }
    return texts;
}

} // namespace

QString subtitle(Parts parts)
{
    return present(parts).join("  ·  ");
}

QString detail(Parts parts)
{
    return present(parts).join(" · ");
}

} // namespace lumvane::CloudText
