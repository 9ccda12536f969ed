# Sourced by the other scripts: installs missing Debian packages.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation2)
# lupdate and lrelease, and the CMake functions that run them, for the translations
BUILD_PACKAGES+=(qt6-tools-dev qt6-l10n-tools)
# msgfmt for the command-line tool's translations
BUILD_PACKAGES+=(gettext)
TEST_PACKAGES=(libgtest-dev libgmock-dev clang clang-format libclang-rt-14-dev appstream desktop-file-utils dpkg-dev file)
TEST_PACKAGES+=(lintian help2man bash-completion man-db locales)
# a Russian dictionary and unmunch, for the test of the spelling rules against its word forms
TEST_PACKAGES+=(hunspell-ru hunspell-tools)
PACKAGE_PACKAGES=(dpkg-dev file help2man locales)
BENCH_PACKAGES=(libbenchmark-dev hyperfine xkcdpass pwgen)
SCREENSHOT_PACKAGES=(xvfb xauth x11-apps imagemagick)
# the web page: the compiler to WebAssembly, and the browser and Node.js its tests drive
WEB_PACKAGES=(emscripten chromium nodejs)

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=()
        [[ $(id -u) -eq 0 ]] || sudo=(sudo)
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

njobs() { nproc 2>/dev/null || echo 2; }

# Builds one target in release mode in the folder named, under the
# repository, and prints the path of the program. Further arguments go to
# CMake's configure step.
release_program() {
    local dir="$ROOT/$1" target="$2"
    shift 2
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" --target "$target" -j "$(njobs)" >/dev/null
    echo "$dir/bin/$target"
}
