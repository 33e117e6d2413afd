// Takes connections on a free loopback port and never answers, as a server whose machine stalled.
import { createServer } from 'node:net';

export function silentServer() {
  const sockets = [];
  const server = createServer((socket) => sockets.push(socket));
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    port: server.address().port,
    close: () => {
      sockets.forEach((socket) => socket.destroy());
      server.close();
    },
  })));
}
