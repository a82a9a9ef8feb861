# Shared by scripts/test-web and scripts/bench-web: what the web build's browser tests need.
# shellcheck shell=bash

# Installs the browser and Node when missing, checks Node's version and installs the e2e project's
# locked npm packages (web/e2e/package-lock.json).
mergeway_e2e_setup() {
    mergeway_ensure_packages "$MERGEWAY_ROOT/scripts/packages.e2e" || return 1
    if ! command -v npm >/dev/null 2>&1; then
        mergeway_ensure_packages <(echo npm) || return 1
    fi
    local major
    major="$(node -p 'process.versions.node.split(".")[0]')"
    if [ "$major" -lt 20 ]; then
        echo "error: the browser tests need Node 20 or later; this is Node $(node --version)" >&2
        return 1
    fi
    (cd "$MERGEWAY_ROOT/web/e2e" && npm ci --no-audit --no-fund --loglevel=error) || return 1
}
