#!/usr/bin/env bash
# The VST3, the Standalone and tarvok-render cross-built for 64-bit Windows (with
# cmake/x86_64-w64-mingw32.cmake) and tested under wine64 on a virtual display against the
# Linux Release tree: parameters, state, outputs bit for bit, the editor, the renderer's bytes
# and errors, the factory presets.
# The codec, image and loudness libraries are cross-built once from Debian 12's source
# packages, fetched from Debian's archive with a source list of this script's own, and kept
# with the Wine prefix in the tree.
# Usage: scripts/test-windows.sh [build|run|all]   (all, the default: build, then run)
set -euo pipefail
source "$(dirname "$0")/common.sh"

windows_dir="${TARVOK_WINDOWS_BUILD_DIR:-$build_dir-windows}"
deps_dir="$windows_dir/deps"
prefix="$deps_dir/prefix"
wine=/usr/lib/wine/wine64
export WINEPREFIX="$windows_dir/wine-prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Debian 12's source packages, whatever the machine's own apt sources say.
fetch_sources() {
    local apt_dir="$deps_dir/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps_dir/src"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
        > "$apt_dir/sources.list"
    local options=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User="$(id -un)" -qq)
    apt-get "${options[@]}" update
    (cd "$deps_dir/src" && apt-get "${options[@]}" source --download-only \
        libpng1.6 libjpeg-turbo flac libogg libvorbis libebur128)
}

# Unpacks a source package, with Debian's patches applied, into the named folder. apt-get has
# checked its files against the archive's signed index, so dpkg-source need not look for the
# uploader's key.
unpack() {
    local package="$1" folder="$deps_dir/src/$2"
    rm -rf "$folder"
    dpkg-source --no-check -x "$deps_dir/src/${package}"_*.dsc "$folder" > /dev/null
}

cross_cmake() {
    local name="$1"; shift
    cmake -S "$deps_dir/src/$name" -B "$deps_dir/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/x86_64-w64-mingw32.cmake" \
        -DTARVOK_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@" > /dev/null
    cmake --build "$deps_dir/build/$name" --parallel "$jobs" > /dev/null
    cmake --install "$deps_dir/build/$name" > /dev/null
}

build_libraries() {
    [ -f "$prefix/.complete" ] && return
    echo "== Windows libraries, cross-built from Debian 12's sources into $prefix"
    rm -rf "$deps_dir/build" "$prefix"
    fetch_sources
    unpack libogg ogg && cross_cmake ogg -DINSTALL_DOCS=OFF
    unpack libvorbis vorbis && cross_cmake vorbis
    unpack flac flac && cross_cmake flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
        -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DBUILD_CXXLIBS=OFF \
        -DWITH_STACK_PROTECTOR=OFF
    unpack libpng1.6 png && cross_cmake png -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    unpack libjpeg-turbo jpeg && cross_cmake jpeg -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    # JUCE's JPEG loader includes jpeglib.h with JPEG_INTERNALS, which needs the internal
    # header an install leaves out.
    cp "$deps_dir/src/jpeg/jpegint.h" "$prefix/include/"
    # It also wants the boolean typedef inside its own namespace, which jconfig.h leaves out
    # when windows.h came first; both are unsigned char.
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1|' "$prefix/include/jconfig.h"
    unpack libebur128 ebur128 && cross_cmake ebur128 -DENABLE_INTERNAL_QUEUE_H=ON -DBUILD_STATIC_LIBS=ON
    touch "$prefix/.complete"
}

build() {
    "$repo_root/scripts/install-deps.sh" windows
    build_libraries
    # The artwork, the preset files and the manual come from the Linux tree; its Windows
    # tests, which the run builds there, need the tests on.
    [ -f "$build_dir/CMakeCache.txt" ] || configure_release -DTARVOK_BUILD_TESTS=ON -DTARVOK_BUILD_TOOLS=ON > /dev/null
    build_release tarvok_artwork QuelmoraTarvokVesk_VST3_presets tarvok_manual > /dev/null
    cmake -S "$repo_root" -B "$windows_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/x86_64-w64-mingw32.cmake" -DTARVOK_WINDOWS_PREFIX="$prefix" \
        -DTARVOK_ARTWORK_IMAGES="$build_dir/artwork" \
        -DTARVOK_BUILD_TESTS=OFF -DTARVOK_BUILD_BENCH=OFF -DTARVOK_BUILD_TOOLS=ON > /dev/null
    cmake --build "$windows_dir" --parallel "$jobs" --target \
        QuelmoraTarvokVesk_VST3 QuelmoraTarvokVesk_Standalone tarvok-render tarvok_plugin_probe
    package
}

# The zip a Windows user unpacks: the programs, the presets, the manual and Install.txt.
package() {
    local version name stage artefacts="$windows_dir/QuelmoraTarvokVesk_artefacts/Release"
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_dir/CMakeCache.txt")"
    name="Quelmora Tarvok Vesk $version Windows x64"
    stage="$windows_dir/package/$name"
    rm -rf "$windows_dir/package"
    mkdir -p "$stage/VST3" "$stage/VST3 Presets"
    cp -r "$artefacts/VST3/Quelmora Tarvok Vesk.vst3" "$stage/VST3/"
    cp "$artefacts/Standalone/Quelmora Tarvok Vesk.exe" "$windows_dir/tools/render/tarvok-render.exe" "$stage/"
    cp -r "$build_dir/QuelmoraTarvokVesk_artefacts/Release/VST3/presets/Quelmora" "$stage/VST3 Presets/"
    cp "$build_dir/Quelmora Tarvok Vesk Manual.pdf" "$stage/"
    sed 's/$/\r/' "$repo_root/packaging/windows/Install.txt" > "$stage/Install.txt"
    (cd "$windows_dir/package" && cmake -E tar cf "$windows_dir/$name.zip" --format=zip "$name")
    echo "== $windows_dir/$name.zip"
}

run() {
    build_release tarvok_windows_tests
    mkdir -p "$WINEPREFIX"
    # The first start of a prefix sets it up (some seconds); later ones find it ready. Wine
    # names Unix files in the locale's character set: without a UTF-8 locale (a bare machine
    # has none set) the tests' non-ASCII paths would reach Windows as other names.
    LC_ALL=C.UTF-8 with_virtual_display sh -c '"$0" wineboot --init && TARVOK_WINDOWS_TREE="$1" "$2" --gtest_brief=1 --gtest_color=no' \
        "$wine" "$windows_dir" "$build_dir/tests/windows/tarvok_windows_tests"
}

build_or_run "$@"
