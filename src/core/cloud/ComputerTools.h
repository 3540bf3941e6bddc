#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// How a tool on a paired computer signs in to its account or provider.
struct SignIn {
    QString label;
    bool signedIn = false;
    QString command;
    QString url;
    QString unlocks;
    LUMVANE_RECORD(SignIn, label, signedIn, command, url, unlocks)
};

// The coding tools of a paired computer.
struct ComputerTools {
    struct Tool {
        QString id;
        QString label;
        bool installed = false;
        std::optional<QString> version;
        std::optional<QString> latest;
        std::optional<bool> signedIn;
        std::optional<QString> runtime;
        std::optional<QString> model; // absent for the tool's own default
        bool listsModels = false;
        std::optional<SignIn> signIn;
        LUMVANE_RECORD(Tool, id, label, installed, version, latest, signedIn, runtime, model, listsModels, signIn)

        bool outdated() const;
    };

    QString cli;
    QList<Tool> tools;
    LUMVANE_RECORD(ComputerTools, cli, tools)
};

struct ModelDetail {
    QString id;
    QString name;
    bool free = false;
    LUMVANE_RECORD(ModelDetail, id, name, free)
};

// The models that one of those tools offers.
struct ToolModelList {
    QString id;
    QStringList models;
    std::optional<QString> model;
    bool truncated = false;
    std::optional<QMap<QString, std::optional<bool>>> providers;
    std::optional<QList<ModelDetail>> details;
    std::optional<SignIn> signIn;
    LUMVANE_RECORD(ToolModelList, id, models, model, truncated, providers, details, signIn)

    std::optional<ModelDetail> detail(const QString& modelID) const;
    QList<ModelDetail> free() const;

    // Whether the computer has a key for the model's provider; nothing when it doesn't say.
    std::optional<bool> hasKey(const QString& modelID) const;
};

struct ToolUpdated {
    QString id;
    std::optional<QString> before;
    std::optional<QString> version;
    QString output;
    LUMVANE_RECORD(ToolUpdated, id, before, version, output)
};

struct ToolModelChoice {
    QString id;
    std::optional<QString> model;
    LUMVANE_RECORD(ToolModelChoice, id, model)
};

} // namespace lumvane::cloud
