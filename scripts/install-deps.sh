#!/usr/bin/env bash
# Installs the Debian 12 packages that build, run and test the editor.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache lld
  qtbase5-dev qtbase5-private-dev libqt5opengl5-dev libqt5svg5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins
  # Qt's own dialogs and buttons in Russian, like the rest of the program.
  qttranslations5-l10n
  libopencv-core-dev libopencv-imgproc-dev libxcb-shape0-dev libxcb-xinput-dev
  xvfb xauth fonts-wine fonts-open-sans fonts-dejavu-core breeze-icon-theme libbenchmark-dev imagemagick
  libvips-tools
  # Lossless JPEG turns in the gallery, and the metadata kept through them.
  libturbojpeg0-dev libexiv2-dev
  # The thumbnails HEIF and AVIF files carry, for the gallery's cells; heif-enc
  # makes the gallery benchmark's HEIC photos.
  libheif-dev libheif-examples
  # Tests press the mouse and keys through the X server's XTEST extension.
  libxcb-xtest0-dev
  # libFuzzer's runtime is only recommended by clang, and recommends are not installed.
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
