#pragma once

#include "base/Task.h"

// A problem in the user's own words, sent to the site. Nothing is kept or tried again.
namespace lumvane::ProblemReport {

// An empty address is left out.
Task<> send(QString text, QString email = {});

// The computer's model, if known, and its system.
QString device();

} // namespace lumvane::ProblemReport
