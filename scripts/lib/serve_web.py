#!/usr/bin/python3
"""Serves the web build's site folder on 127.0.0.1 with the headers it needs: .wasm as
application/wasm (which browsers need to compile it while it downloads), the manifest as
application/manifest+json, and every file, the service worker sw.js first of all, revalidated at each
request (no-cache): the file names stay the same from build to build, sw.js carries the build's id.

usage: serve_web.py [--port N] FOLDER
"""

import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
    }

    def end_headers(self):
        # A rebuilt game is picked up: by the page at the next reload without a service worker, by the
        # service worker when it looks for a new sw.js.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serve the web build on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        sys.exit(f"serve_web.py: cannot serve on 127.0.0.1:{args.port}: {error.strerror}")
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
