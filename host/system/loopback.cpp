/*
 * Builds an IPv4 loopback socket address, with port and address in network byte order.
 */
#include "host/system/loopback.h"

#include <arpa/inet.h>

#include <cstdint>

namespace host {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace host
