#include "runtime/Methods.h"

#include "runtime/Client.h"
#include "runtime/RemoteChannel.h"
#include "runtime/Server.h"
#include "runtime/Templates.h"
#include "runtime/Viewer.h"

namespace lumvane::runtime::Methods {

namespace fs = std::filesystem;

namespace {

Terminal& terminalOf(const Request& request)
{
    return request.server.terminal(request.params.text("terminal"));
}

Size sizeOf(const Params& params, Size fallback = {})
{
    return {params.count("cols", fallback.columns), params.count("rows", fallback.rows)};
}

std::vector<std::string> commandOf(const Params& params, const Environment& environment)
{
    if (params.has("line") && params.has("argv"))
        throw invalid("A terminal runs either a \"line\" or an \"argv\".");
    if (params.has("line"))
        return shellLine(params.text("line"));
    const auto argv = params.has("argv") ? params.words("argv") : std::vector<std::string>();
    if (argv.empty())
        return {environment.shell()};
    return Templates::expand(environment.templatesFile(), argv).value_or(argv);
}

// Only the machine that runs the terminal knows what "~" and a relative folder mean.
fs::path folderOf(const Params& params, const Environment& environment)
{
    const std::string folder = params.text("cwd", {});
    if (folder.find('\0') != folder.npos)
        throw invalid("A folder's name can't hold a null character.");
    if (folder.empty() || folder == "~")
        return environment.home();
    return environment.home() / (folder.starts_with("~/") ? "." + folder.substr(1) : folder);
}

void subscribe(const Request& request)
{
    request.server.machines().useEnvironment(request.client.environment());
    request.reply(Rpc::success({{"channel", request.client.subscribe()}, {"terminals", request.server.records()}}));
}

void list(const Request& request)
{
    Json records = request.server.records();
    if (!request.params.flag("all"))
        std::erase_if(records.get_ref<Json::array_t&>(), [](const Json& record) {
            return Rpc::member(record, "state").get<Terminal::State>() != Terminal::State::live;
        });
    request.reply(Rpc::success({{"terminals", std::move(records)}}));
}

void run(const Request& request)
{
    const Params& params = request.params;
    const Environment& environment = request.client.environment();
    const auto argv = commandOf(params, environment);
    const Terminal& terminal = request.server.run({
        .id = {},
        .name = params.text("name", fs::path(argv.front()).filename()),
        .labels = params.has("labels") ? params.labels("labels") : Labels(),
        .size = sizeOf(params.object("size")),
        .launch = {argv, environment, folderOf(params, environment).lexically_normal()},
    });
    request.reply(Rpc::success(terminal.record()));
}

void attach(const Request& request)
{
    Terminal& terminal = terminalOf(request);
    terminal.requireLive();
    const Size size = sizeOf(request.params, {terminal.screen().columns(), terminal.screen().rows()});
    const int history = request.params.count("history", 0);
    const bool observes = request.params.flag("observe");
    if (!observes)
        terminal.resize(size);
    Client& client = request.client;
    const std::uint32_t channel = client.nextChannel();
    request.reply(Rpc::success({{"channel", channel}, {"terminal", terminal.record()}}));
    client.addChannel(channel,
                      std::make_unique<Viewer>(request.server.loop(), client, channel, terminal, history, observes));
}

void read(const Request& request)
{
    const bool faint = !request.params.has("faint") || request.params.flag("faint");
    request.reply(Rpc::success({{"text", terminalOf(request).screen().text(request.params.count("lines", 0), faint)}}));
}

void send(const Request& request)
{
    terminalOf(request).send(request.params.text("text"), request.params.flag("force"));
    request.reply(Rpc::success());
}

void keys(const Request& request)
{
    terminalOf(request).press(request.params.words("keys"));
    request.reply(Rpc::success());
}

void interrupt(const Request& request)
{
    terminalOf(request).press({"ctrl+c"});
    request.reply(Rpc::success());
}

void label(const Request& request)
{
    terminalOf(request).label(request.params.labels("labels"));
    request.reply(Rpc::success());
}

void kill(const Request& request)
{
    terminalOf(request).stop([reply = request.reply] { reply(Rpc::success()); });
}

void remove(const Request& request)
{
    Terminal& terminal = terminalOf(request);
    if (terminal.live() && !terminal.stopping())
        throw Failure("live", "That terminal is still running. Stop it first.");
    terminal.stop([&server = request.server, id = request.params.text("terminal"), reply = request.reply] {
        server.remove(id);
        reply(Rpc::success());
    });
}

void listTemplates(const Request& request)
{
    request.reply(Rpc::success({{"templates", Templates::list(request.client.environment().templatesFile())}}));
}

void listMachines(const Request& request)
{
    request.reply(Rpc::success({{"machines", request.server.machines().records()}}));
}

void addMachine(const Request& request)
{
    Machines& machines = request.server.machines();
    machines.useEnvironment(request.client.environment());
    machines.add(request.params.text("target"), request.params.text("name", {}), request.reply);
}

void removeMachine(const Request& request)
{
    request.server.machines().remove(request.params.text("machine"));
    request.reply(Rpc::success());
}

void restart(const Request& request)
{
    request.server.restart();
    request.reply(Rpc::success());
}

const std::map<std::string_view, void (*)(const Request&)> handlers{
    {"events.subscribe", subscribe}, {"terminal.list", list},           {"terminal.run", run},
    {"terminal.attach", attach},     {"terminal.read", read},           {"terminal.send", send},
    {"terminal.keys", keys},         {"terminal.interrupt", interrupt}, {"terminal.label", label},
    {"terminal.kill", kill},         {"terminal.rm", remove},           {"templates.list", listTemplates},
    {"machine.list", listMachines},  {"machine.add", addMachine},       {"machine.rm", removeMachine},
    {"server.restart", restart},
};

/// Hands the request to the machine that it concerns; false when that is this one.
bool forward(const Request& request)
{
    Machines& machines = request.server.machines();
    if (request.method == "terminal.run" && request.params.has("on")) {
        machines.find(request.params.text("on")).run(request.params.json(), request.reply);
        return true;
    }
    const std::string address = Rpc::textMember(request.params.json(), "terminal");
    const auto slash = address.find('/');
    if (!request.method.starts_with("terminal.") || slash == address.npos)
        return false;

    Machine& machine = machines.find(address.substr(0, slash));
    Json params = request.params.json();
    params["terminal"] = address.substr(slash + 1);
    if (request.method == "terminal.attach")
        RemoteChannel::attach(request.client, machine, std::move(params), request.reply);
    else
        machine.link().call(request.method, std::move(params), request.reply);
    return true;
}

} // namespace

void call(const Request& request)
{
    const auto handler = handlers.find(request.method);
    if (handler == handlers.end())
        throw Failure("unknown_method", "The Lumvane Runtime has no method \"" + request.method + "\".");
    if (!forward(request))
        handler->second(request);
}

} // namespace lumvane::runtime::Methods
