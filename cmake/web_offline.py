#!/usr/bin/python3
"""Writes the web build's service worker, SITE/sw.js, from its source (web/app/service-worker.js):
the list of every file of the site, which the worker keeps for offline play, and the build's id, a
hash of all their names and contents, so a build that changes any file is a new build. The file is
rewritten only when it changes, so a build that changed nothing stays the same build.

usage: web_offline.py SITE SOURCE
"""

import hashlib
import json
import pathlib
import sys

WORKER = "sw.js"


def site_files(site):
    """The site's files by their path from SITE, "/"-separated and sorted, the worker left out."""
    names = []
    for path in site.rglob("*"):
        name = path.relative_to(site).as_posix()
        if path.is_file() and name != WORKER and not any(part.startswith(".") for part in path.parts):
            names.append(name)
    return sorted(names)


def build_id(site, names):
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0")
        digest.update(hashlib.sha256((site / name).read_bytes()).digest())
    return digest.hexdigest()[:16]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    site = pathlib.Path(sys.argv[1])
    source = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
    names = site_files(site)
    if "index.html" not in names:
        sys.exit(f"web_offline.py: {site} has no index.html")
    for placeholder in ("'@BUILD@'", "@FILES@"):
        if placeholder not in source:
            sys.exit(f"web_offline.py: the worker's source has no {placeholder}")
    worker = source.replace("'@BUILD@'", json.dumps(build_id(site, names)).replace('"', "'")).replace(
        "@FILES@", json.dumps(names))
    target = site / WORKER
    if not target.exists() or target.read_text(encoding="utf-8") != worker:
        target.write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
