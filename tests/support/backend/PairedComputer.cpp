#include "support/backend/PairedComputer.h"

namespace lumvane::test::backend {
namespace {

Json runToolVerb(Json& computer, const std::string& verb, const Json& args)
{
    Json& tool = withId(computer["tools"], args.at("tool"));
    Json result = {{"id", tool["id"]}};
    if (verb == "update") {
        result["before"] = tool["version"];
        result["version"] = tool["version"] = tool.value("latest", tool["version"]);
        result["output"] = "changed 1 package in 4s\n";
        return result;
    }
    if (verb == "set_model") {
        tool["model"] = args.at("model") == "" ? Json() : args.at("model");
    } else {
        result.update(computer["models"]);
        result["sign_in"] = tool["sign_in"];
    }
    result["model"] = tool["model"];
    return result;
}

Json runAgentVerb(Json& computer, const std::string& verb, const Json& args)
{
    if (!args.contains("agent"))
        throw Refusal{400, "name an agent"};
    Json& agent = withId(computer["agents"], args["agent"]);
    if (verb == "read")
        return {{"text", agent["screen"]}, {"agent", agent}};

    if (verb == "send" || verb == "keys") {
        const std::string typed = verb == "send" ? args.at("text") : args.at("keys").at(0);
        agent["screen"] = agent["screen"].get<std::string>() + "> " + typed + "\n";
        agent["status"] = "working";
    } else if (verb == "interrupt" || verb == "stop") {
        agent["status"] = verb == "stop" ? "ended" : "idle";
    } else {
        throw Refusal{400, "unknown verb"};
    }
    return nullptr;
}

} // namespace

Json runVerb(Json& computer, const std::string& verb, const Json& args)
{
    if (verb == "tools")
        return {{"cli", computer["cli"]}, {"tools", computer["tools"]}};
    if (verb == "list")
        return {{"agents", computer["agents"]}};
    if (verb == "update" || verb == "models" || verb == "set_model")
        return runToolVerb(computer, verb, args);
    return runAgentVerb(computer, verb, args);
}

} // namespace lumvane::test::backend
