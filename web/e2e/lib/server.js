// Serves a folder (the web build's site) on a free port of 127.0.0.1 for the length of a test run:
// files as they are, .wasm as application/wasm (browsers compile it while it streams in), gzip when
// the browser asks for it so transfers are measured as a real server would send them, nothing cached.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Resolves with {url, close(), sent, setFolder(folder)} where sent maps each served path to the bytes
// put on the wire and setFolder serves another folder from the next request on (a new build at the
// same address).
async function serve(folder) {
  let root = fs.realpathSync(folder);
  const sent = new Map();
  // Compressed once per file version: a page load must not wait on the compression.
  const compressed = new Map();
  function gzip(file, body) {
    const key = `${file}:${fs.statSync(file).mtimeMs}`;
    if (!compressed.has(key))
      compressed.set(key, zlib.gzipSync(body, {level: 9}));
    return compressed.get(key);
  }
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, urlPath === '/' ? 'index.html' : urlPath);
    // Nothing outside the folder, whatever the path says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = gzip(file, body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      sent.set(urlPath, body.length);
      response.writeHead(200, headers).end(body);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const {port} = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    sent,
    setFolder: (other) => { root = fs.realpathSync(other); },
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}

module.exports = {serve};
