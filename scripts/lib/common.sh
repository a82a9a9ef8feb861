# Shared by the entry-point scripts: package installation and the CMake build.
# shellcheck shell=bash

MERGEWAY_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Reads package names from the given list files (comments and blank lines skipped).
mergeway_read_packages() {
    sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@"
}

# Installs whichever of the listed packages are missing; silent when none is.
# Runs apt-get update only when something has to be installed.
mergeway_ensure_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < <(mergeway_read_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "error: missing packages (${missing[*]}) and no sudo to install them as $(id -un)" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing missing packages: ${missing[*]}"
    # Another installer (a second script, the system's own updates) may hold dpkg's lock: wait for it.
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -qq || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null || return 1
}

# mergeway_build DIR [cmake options...]: configures (once) and builds one tree; quiet on success.
mergeway_build() {
    local dir="$1"
    shift
    local log="$dir/build.log"
    mkdir -p "$dir"
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        if ! cmake -S "$MERGEWAY_ROOT" -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
            cat "$log" >&2
            return 1
        fi
    fi
    if ! cmake --build "$dir" --parallel "$(nproc)" >"$log" 2>&1; then
        cat "$log" >&2
        return 1
    fi
}
