#pragma once

#include "base/Word.h"

namespace lumvane {

// What Docker keeps on disk, in Docker's order, and how it groups into stacks.
struct DockerDisk {
    using Labels = QMap<QString, QString>;

    static constexpr auto composeProjectLabel = "com.docker.compose.project";
    static constexpr auto composeFolderLabel = "com.docker.compose.project.working_dir";

    struct Image {
        QString id;
        QString repository;
        QString tag;
        qint64 bytes = 0;
        qint64 uniqueBytes = 0;
        int containers = 0;
        QString created = {};

        QString name() const;
        bool matches(const QString& reference) const;

        static Image fromJson(const QJsonValue& value, Json::Style);
        bool operator==(const Image&) const = default;
    };

    // In Docker's words, which it may add to.
    enum class ContainerState { created, restarting, running, removing, paused, exited, dead };

    struct Container {
        QString id;
        QString name;
        QString image;
        Word<ContainerState> state;
        QString status;
        qint64 bytes = 0;
        Labels labels = {};
        QStringList networks = {};

        bool running() const; // also paused or restarting
        std::optional<QString> project() const;
        std::optional<QString> folder() const;

        static Container fromJson(const QJsonValue& value, Json::Style);
        bool operator==(const Container&) const = default;
    };

    struct Volume {
        QString name;
        qint64 bytes = 0;
        int links = 0;
        Labels labels = {};

        std::optional<QString> project() const;

        static Volume fromJson(const QJsonValue& value, Json::Style);
        bool operator==(const Volume&) const = default;
    };

    struct BuildCache {
        qint64 bytes = 0;
        bool inUse = false;

        static BuildCache fromJson(const QJsonValue& value, Json::Style);
        bool operator==(const BuildCache&) const = default;
    };

    // A Compose project, a local Supabase project, or a lone container or volume.
    struct Stack {
        QString name;
        QList<Container> containers = {};
        QList<Volume> volumes = {};

        int running() const;
        qint64 bytes() const;
        qint64 dataBytes() const;
        std::optional<QString> folder() const;
        QStringList networks() const; // its own, not Docker's
        bool isSupabase() const;
        std::optional<QString> stoppedSince() const; // "3 hours ago"

        bool operator==(const Stack&) const = default;
    };

    QList<Image> images = {};
    QList<Container> containers = {};
    QList<Volume> volumes = {};
    QList<BuildCache> buildCache = {};

    // Reads `docker system df -v --format {{json .}}`; throws a Json::DecodingError.
    static DockerDisk parse(const QString& text);
    static qint64 bytes(const QString& size); // "1.2GB"
    static Labels labels(const QString& text); // "a=1,b=2"

    qint64 imageBytes() const;
    qint64 buildCacheBytes() const;
    qint64 reclaimableBuildCache() const;
    qint64 totalBytes() const;

    QList<Image> unusedImages() const;
    QList<Volume> unusedVolumes() const;
    QList<Container> stoppedContainers() const;

    // The images that nothing would use once these containers are gone.
    QList<Image> imagesOnlyUsed(const QList<Container>& by) const;

    // Largest first.
    QList<Stack> stacks() const;

    // Those named after the project, or started from within one of its folders.
    QList<Stack> stacks(const QString& project, const QStringList& folders) const;
    static bool isNamedAfter(const QString& stack, const QString& project);

    bool operator==(const DockerDisk&) const = default;
};

LUMVANE_ENUM(DockerDisk::ContainerState, created, restarting, running, removing, paused, exited, dead)

} // namespace lumvane
