// What the browser tests share: a static server of their own on 127.0.0.1 for the built page (and
// other folders under their own paths), and Debian's headless Chromium (on PATH, or $CHROMIUM).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json', '.txt': 'text/plain' };

// Serves `dir` at /, and each folder of `mounts` ({ '/replays/': DIR }) under its prefix.
export function serve(dir, mounts = {}) {
  const server = createServer(async (request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let root = dir;
    for (const [prefix, folder] of Object.entries(mounts)) {
      if (path.startsWith(prefix)) [root, path] = [folder, path.slice(prefix.length - 1)];
    }
    try {
      const body = await readFile(join(root, path === '/' ? 'index.html' : path));
      response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      console.log(`  server: 404 ${request.url}`);
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// WebGL 2 through SwiftShader: the test machines have no GPU.
export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
           '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

export const runEnded = () => window.dunkdash.failed || window.dunkdash.ended;
