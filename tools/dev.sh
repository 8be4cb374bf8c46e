#!/usr/bin/env bash
# Zorbalt's one-command set-up on Debian 12:
#   tools/dev.sh play   install what is missing, build, start the game
#   tools/dev.sh test   install what is missing, build, run every test
#                       (plain, AddressSanitizer+UBSan and ThreadSanitizer builds,
#                       and the page in headless Chromium)
#   tools/dev.sh web    install what is missing, build the browser page into
#                       build-web/site (ZORBALT_WEB_DEPS: the browser's
#                       libraries built before, instead of build-web-deps/)
#   tools/dev.sh web-serve [PORT]
#                       serve that page on 127.0.0.1 (port 8080), built first
#                       when missing
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake pkg-config g++ clang libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
          fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev libgif-dev libpng-dev
          libstb-dev libx11-dev libxext-dev libxtst-dev xvfb xdotool x11-apps x11-xserver-utils xauth imagemagick
          libwayland-dev weston libdecor-0-0 libdecor-0-plugin-1-cairo
          dpkg-dev file man-db desktop-file-utils appstream lintian python3)
# The sound servers the tests start for themselves. Only the tests install
# them: on a player's desktop a second sound server would compete with its own.
TEST_PACKAGES=(pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus)
# The browser build: Emscripten, and the source packages tools/web/deps.sh
# unpacks; Chromium and Node run the page's tests.
WEB_PACKAGES=(emscripten dpkg-dev patch xz-utils)
WEB_TEST_PACKAGES=()
# Node, npm and Chromium from Debian only where none is there already.
command -v node >/dev/null || WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null || WEB_TEST_PACKAGES+=(npm)
[ -n "${ZORBALT_CHROMIUM:-}" ] || command -v chromium >/dev/null || WEB_TEST_PACKAGES+=(chromium)

install_missing() {  # install_missing PACKAGE...
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

jobs=${ZORBALT_JOBS:-$(nproc 2>/dev/null || echo 2)}  # ZORBALT_JOBS: fewer on a shared machine

build() {  # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

run_tests() {  # run_tests DIR [ctest options...]
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

# The browser's libraries and the page. The libraries' stamp makes a second
# run cheap; the page links the desktop build's data.
build_web() {
    install_missing "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    export NODE_PATH=/usr/share/nodejs
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target zorbalt_data -j "$jobs"
    # ZORBALT_WEB_DEPS names libraries built before (by tools/web/deps.sh).
    local deps=${ZORBALT_WEB_DEPS:-$PWD/build-web-deps/prefix}
    [ -n "${ZORBALT_WEB_DEPS:-}" ] || tools/web/deps.sh build-web-deps/work "$deps"
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZORBALT_WEB_DEPS="$deps" \
        -DZORBALT_WEB_DATA="$PWD/build/bin" >/dev/null
    cmake --build build-web -j "$jobs"
    echo "The page is in $PWD/build-web/site (tools/dev.sh web-serve serves it)."
}

# puppeteer-core at the version tests/web/package-lock.json pins.
web_test_tools() {
    [ ${#WEB_TEST_PACKAGES[@]} -eq 0 ] || install_missing "${WEB_TEST_PACKAGES[@]}"
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
}

case "${1:-}" in
    play)
        install_missing "${PACKAGES[@]}"
        build build
        exec build/bin/zorbalt
        ;;
    web)
        build_web
        ;;
    web-serve)
        [ -f build-web/site/index.html ] || build_web
        exec python3 tools/web/serve.py build-web/site "${2:-8080}"
        ;;
    test)
        install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        build build -DZORBALT_WERROR=ON
        build_web
        web_test_tools
        # The browser tests after the rest: each wants the cores to itself.
        run_tests build -LE web
        run_tests build -L web -j 1
        build build-asan -DZORBALT_SANITIZE=address -DZORBALT_BENCHMARKS=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan -LE e2e
        build build-tsan -DZORBALT_SANITIZE=thread -DZORBALT_BENCHMARKS=OFF
        TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1" run_tests build-tsan -LE e2e
        ;;
    *)
        echo "usage: tools/dev.sh play|test|web|web-serve [PORT]" >&2
        exit 2
        ;;
esac
