// The site folder served over loopback on a free port by the site's own server
// (scripts/web/serve.js, what `scripts/web.sh serve` runs), for the tests and the bench.
import { createRequire } from 'node:module';

const { createServer } = createRequire(import.meta.url)('../../../scripts/web/serve.js');

export function serveSite(folder) {
  const server = createServer(folder);
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}
