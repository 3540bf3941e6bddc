#pragma once

#include "runtime/Params.h"

namespace lumvane::runtime {

class Client;
class Server;

struct Request {
    Server& server;
    Client& client;
    std::string method;
    Params params;
    Rpc::Reply reply;
};

/// What a client can ask for.
namespace Methods {

/// Throws, or sees to it that the reply is called once, now or later.
void call(const Request& request);

} // namespace Methods
} // namespace lumvane::runtime
