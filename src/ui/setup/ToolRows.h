#pragma once

#include "app/tools/ToolSetups.h"
#include "ui/kit/Button.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// One row for each coding tool, with the buttons that install it, update it and sign in, and the terminal in which
// that happens.
class ToolRows : public View {
public:
    ToolRows(RuntimeStore& runtime, ToolsStore& tools);

    // The sentence above a setup's terminal.
    static QString note(const ToolSetups::Setup& setup);

private:
    using Setup = ToolSetups::Setup;

    Child list(const Value<QList<CodingAgent>>& agents);
    Child expander(const Live<bool>& showMore);
    Child row(const CodingAgent& agent);
    Child status(const CodingAgent& agent, CodingAgent::Status status);
    Button& button(const QString& title, const CodingAgent& agent, Setup::Step step);
    Child working(const Live<Setup>& setup);
    Child terminal(const Live<Setup>& setup);

    RuntimeStore& m_runtime;
    ToolsStore& m_tools;
    ToolSetups m_setups;
};

} // namespace lumvane
