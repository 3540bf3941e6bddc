#pragma once

#include "base/Task.h"

// The language model that the operating system runs on this computer.
namespace lumvane::LanguageModel {

struct Request {
    QString instructions;
    QString prompt;
    QString guide; // describes the one text to generate
};

// Answers each request in a session of its own, with the likeliest words.
using Respond = std::function<Task<QString>(Request request)>;

// Nothing where the system has no model.
std::optional<Respond> system();

} // namespace lumvane::LanguageModel
