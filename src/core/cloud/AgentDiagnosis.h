/*
 * Carries the outcome of a status check as plain records: a verdict, a summary and the issues
 * found, each identified by its key.
 */
#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// The result of an agent's status check.
struct AgentDiagnosis {
    struct Issue {
        QString key;
        QString code;
        QString severity;
        QString title;
        QString detail;
        LUMVANE_RECORD(Issue, key, code, severity, title, detail)

        const QString& id() const { return key; }
    };

    // False until filled in, so an empty diagnosis never reads as a pass.
    bool ok = false;
    QString summary;
    QList<Issue> issues;
    LUMVANE_RECORD(AgentDiagnosis, ok, summary, issues)
};

} // namespace lumvane::cloud
