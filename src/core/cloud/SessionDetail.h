/*
 * Holds the full record of a session, with its computer, its goal or task, its progress and the
 * tool calls that wait for an answer. The methods derive what is shown from these fields and
 * change nothing.
 */
#pragma once

#include "core/cloud/SessionRow.h"

namespace lumvane::cloud {

// One run of a coding tool on a linked computer.
struct SessionDetail {
    // A call of a supervised session that waits for the owner's answer.
    struct ToolCall {
        Uuid id;
        // Free text, so a kind that kindLabel() doesn't know is still accepted and gets a general
        // label.
        QString kind;
        QString title;
        std::optional<QString> detail;
        QDateTime expiresAt;
        LUMVANE_RECORD(ToolCall, id, kind, title, detail, expiresAt)

        QString kindLabel() const;
    };

    struct ProgressLine {
        QDateTime at;
        QString text;
        LUMVANE_RECORD(ProgressLine, at, text)
    };

    struct MachineRef {
        Uuid id;
        QString name;
        bool online = false;
        LUMVANE_RECORD(MachineRef, id, name, online)
    };

    // Serves for the goal and the task alike, of which title() needs only the title.
    struct Ref {
        Uuid id;
        QString title;
        LUMVANE_RECORD(Ref, id, title)
    };

    Uuid id;
    // Keeps the backend's word, which statusLabel() falls back on.
    Word<SessionRow::Status> status;
    QString runtime;
    // Not used by title() here, unlike in SessionRow.
    QString note;
    std::optional<QString> summary;
    std::optional<QString> error;
    QDateTime createdAt;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    std::optional<QList<ProgressLine>> progress;
    std::optional<QString> branch;
    // Millionths of a dollar: 1,230,000 is $1.23.
    std::optional<qint64> costMicros;
    // If only one of the two token counts is there, usage() takes the other as 0.
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;
    // An empty name is left out of the usage line, as a missing one is.
    std::optional<QString> model;
    MachineRef machine;
    std::optional<Ref> goal;
    std::optional<Ref> task;
    std::optional<bool> canFix;
    std::optional<bool> supervised;
    std::optional<QList<ToolCall>> toolCalls;
    LUMVANE_RECORD(SessionDetail, id, status, runtime, note, summary, error, createdAt, startedAt, finishedAt, progress,
                   branch, costMicros, inputTokens, outputTokens, model, machine, goal, task, canFix, supervised,
                   toolCalls)

    bool active() const { return status == SessionRow::Status::queued || status == SessionRow::Status::running; }
    QString title() const;
    QString statusLabel() const;

    // "$1.23 · 25k tokens · sonnet"
    std::optional<QString> usage() const;
};

} // namespace lumvane::cloud
