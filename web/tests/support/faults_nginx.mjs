// The site served as it is deployed: Debian's nginx with the project's configuration
// (web/deploy/nginx), over HTTPS on a name other than localhost, with a throw-away certificate
// made here; and headless Chromium as a phone that trusts that certificate alone (by its
// public key's hash) and finds the name on the loopback interface.
import { execFileSync, spawn } from 'node:child_process';
import { X509Certificate, createHash } from 'node:crypto';
import {
  copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { phone } from './phone.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const siteName = 'course.test';
const NGINX = process.env.COURSE_NGINX || '/usr/sbin/nginx';

export const nginxAvailable = () => existsSync(NGINX) &&
  existsSync('/etc/nginx/modules-enabled/50-mod-http-brotli-static.conf');

function freePort() {
  return new Promise((done, fail) => {
    const probe = net.createServer();
    probe.on('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// A self-signed certificate for the site's name, and the base64 SHA-256 of its public key.
function makeCertificate(folder) {
  const cert = join(folder, 'cert.pem');
  const key = join(folder, 'key.pem');
  execFileSync('openssl', [
    'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', key, '-out', cert, '-days', '2', '-subj', `/CN=${siteName}`,
    '-addext', `subjectAltName=DNS:${siteName}`,
  ], { stdio: 'ignore' });
  const publicKey = new X509Certificate(readFileSync(cert)).publicKey.export({ type: 'spki', format: 'der' });
  return { cert, key, spki: createHash('sha256').update(publicKey).digest('base64') };
}

async function waitForPort(port, child, log) {
  for (const until = Date.now() + 20000; ;) {
    if (child.exitCode !== null) throw new Error(`nginx stopped: ${readFileSync(log, 'utf8')}`);
    const open = await new Promise((done) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); done(true); });
      socket.on('error', () => done(false));
    });
    if (open) return;
    if (Date.now() > until) throw new Error(`nginx did not listen on ${port}: ${readFileSync(log, 'utf8')}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

// Serves `site` through nginx; resolves to its address, the certificate's key hash and close().
export async function serveWithNginx(site) {
  const folder = mkdtempSync(join(tmpdir(), 'course-nginx-'));
  mkdirSync(join(folder, 'snippets'));
  mkdirSync(join(folder, 'temp'));
  // Debian's module lines name their files relative to nginx's prefix.
  symlinkSync('/usr/lib/nginx/modules', join(folder, 'modules'));
  for (const file of ['course-site.conf', 'course-headers.conf']) {
    copyFileSync(join(top, 'web/deploy/nginx', file), join(folder, 'snippets', file));
  }
  const { cert, key, spki } = makeCertificate(folder);
  const port = await freePort();
  const log = join(folder, 'error.log');
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi']
    .map((kind) => `  ${kind}_temp_path ${join(folder, 'temp', kind)};`).join('\n');
  writeFileSync(join(folder, 'nginx.conf'), `${process.getuid() === 0 ? 'user root;\n' : ''}
daemon off;
master_process off;
pid ${join(folder, 'nginx.pid')};
error_log ${log} warn;
include /etc/nginx/modules-enabled/*.conf;
events {}
http {
  access_log off;
${temp}
  server {
    listen 127.0.0.1:${port} ssl http2;
    server_name ${siteName};
    ssl_certificate ${cert};
    ssl_certificate_key ${key};
    root ${resolve(site)};
    include snippets/course-site.conf;
  }
}
`);
  const child = spawn(NGINX, ['-p', folder, '-c', join(folder, 'nginx.conf'), '-e', log], { stdio: 'ignore' });
  await waitForPort(port, child, log);
  return {
    url: `https://${siteName}:${port}/`,
    port,
    spki,
    close: async () => {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((done) => child.once('exit', done));
      }
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// Headless Chromium as the phone, finding the site's name on the loopback interface and trusting
// the site's certificate by its key alone; a fake microphone it may use.
export async function launchPhoneFor(served) {
  const browser = await chromium.launch({
    executablePath: process.env.COURSE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--use-fake-device-for-media-stream',
      '--use-fake-ui-for-media-stream',
      `--host-resolver-rules=MAP ${siteName} 127.0.0.1`,
      `--ignore-certificate-errors-spki-list=${served.spki}`,
    ],
  });
  const context = await browser.newContext({ ...phone, permissions: ['microphone'] });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  return { browser, context, page, problems };
}
