/*
 * Decides, before a file is changed, whether its present content must be copied aside. Either a
 * backup beside the file or an entry in the started-empty list marks it as dealt with, and later
 * calls then return early.
 */
#include "base/Backups.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"

#include <QDebug>

#include <filesystem>

namespace lumvane::Backups {
namespace {

constexpr int ownerOnly = 0600;

// The files, links resolved, that held nothing when Lumvane first changed them.
QString startedEmptyList()
{
    return LumvaneHome::path("started-empty.json");
}

} // namespace

QString of(const QString& file)
{
    return file + ".before-lumvane";
}

void keepFirst(const QString& file)
{
    const QString backup = of(file);
    // The link check also catches a link whose target is gone, which may not count as existing, so
    // that nothing is written through it.
    if (Files::exists(backup) || Files::isLink(backup))
        return;
    // Resolved, so that a file reached through a link and directly has one entry.
    const QString identity = Paths::resolved(file);
    auto startedEmpty =
        Json::tryRead<QStringList>(Files::read(startedEmptyList()).value_or("")).value_or(QStringList());
    if (startedEmpty.contains(identity))
        return;
    try {
        const auto content = Files::read(file);
        if (content && !content->isEmpty()) {
            std::error_code error;
            const auto mode = std::filesystem::status(file.toStdString(), error).permissions();
            // If the mode can't be read, the copy falls back to owner-only access.
            Files::write(backup, *content, error ? ownerOnly : static_cast<int>(mode));
        } else if (!Files::exists(file) || content) {
            // Reached for a missing or empty file. One that exists but can't be read is neither
            // copied nor listed, so a later call tries again.
            startedEmpty.append(identity);
            Files::write(startedEmptyList(), Json::compact(Json::encode(startedEmpty)), ownerOnly);
        }
    } catch (const Failure& failure) {
        qWarning().noquote() << failure.message;
    }
}

} // namespace lumvane::Backups
