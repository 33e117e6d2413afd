// 127.0.0.1, where the host serves sites to its own user only.
#pragma once

#include <netinet/in.h>

namespace host {

// The address at `port`; port 0 lets bind(2) choose a free one.
sockaddr_in Loopback(int port);

}  // namespace host
