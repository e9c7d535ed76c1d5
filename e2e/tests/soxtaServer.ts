// A loopback HTTP fake of an outside service for the end-to-end tests.
import http from 'node:http';
import type { AddressInfo } from 'node:net';

export interface LoopbackFake {
  /** http://127.0.0.1:<port> */
  origin: string;
  /** Stops listening and ends the connections still open. */
  close(): Promise<void>;
}

/** Serves `handler` on 127.0.0.1 at a free port. */
export async function startLoopbackFake(handler: http.RequestListener): Promise<LoopbackFake> {
  const server = http.createServer(handler);
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
