// The site folder served over loopback on a free port by the site's own server
// (scripts/web/serve.js, what `scripts/web.sh serve` runs), for the tests and the bench.
// stop() takes the server away, as when the phone has no network, and start() brings it back
// at the same address.
import { createRequire } from 'node:module';

const { createServer } = createRequire(import.meta.url)('../../../scripts/web/serve.js');

export function serveSite(folder) {
  const server = createServer(folder);
  const listen = (port) => new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
  const stop = () => new Promise((done) => {
    if (!server.listening) return done();
    server.closeAllConnections();
    server.close(() => done());
  });
  return listen(0).then((port) => ({
    url: `http://127.0.0.1:${port}/`,
    stop,
    start: () => listen(port),
    close: stop,
  }));
}
