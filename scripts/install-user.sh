#!/bin/sh
# Installs the plug-in for the current user from a build folder (default: build/):
# the VST3 bundle to ~/.vst3, its factory presets to ~/.vst3/presets/Quelmora (where
# Linux VST3 hosts look for them; the LV2 presets are inside the LV2 bundle), the LV2
# bundle to ~/.lv2 and the user manual to ~/.local/share/Quelmora, where the plug-in's
# "Open manual" entry finds it.
set -eu

build="${1:-build}"
name="Quelmora Tarvok Vesk"
artefacts="$build/QuelmoraTarvokVesk_artefacts/Release"
manual="$build/$name Manual.pdf"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"

if [ ! -d "$artefacts" ]; then
    echo "No Release build in '$build' (looked for $artefacts)" >&2
    exit 1
fi

install_bundle() # <bundle> <destination folder>
{
    if [ -d "$1" ]; then
        mkdir -p "$2"
        rm -rf "$2/$(basename "$1")"
        cp -R "$1" "$2/"
        echo "Installed $2/$(basename "$1")"
    else
        echo "Skipped $(basename "$1"): not built" >&2
    fi
}

# Hosts save the user's own presets into the same folder: only the factory files are replaced.
install_files() # <folder> <destination folder>
{
    if [ -d "$1" ]; then
        mkdir -p "$2"
        cp "$1"/* "$2/"
        echo "Installed the files of $(basename "$1") into $2"
    else
        echo "Skipped $(basename "$1"): not built" >&2
    fi
}

install_bundle "$artefacts/VST3/$name.vst3" "$HOME/.vst3"
install_files "$artefacts/VST3/presets/Quelmora/$name" "$HOME/.vst3/presets/Quelmora/$name"
install_bundle "$artefacts/LV2/$name.lv2" "$HOME/.lv2"

cmake --build "$build" --target tarvok_manual

mkdir -p "$data_home/Quelmora"
cp "$manual" "$data_home/Quelmora/"
echo "Installed $data_home/Quelmora/$name Manual.pdf"
