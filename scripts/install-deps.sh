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
  # Lossless JPEG turns in the gallery (their Huffman tables made again
  # through libjpeg), and the metadata kept through them; the build finds
  # TurboJPEG and libjpeg through pkg-config.
  libturbojpeg0-dev libjpeg62-turbo-dev libexiv2-dev pkgconf
  # Phone, camera, scanner and web pictures through QImageReader: TIFF, WebP,
  # HEIC, AVIF, JPEG XL, PSD, camera raw files; libheif for the tests' HEIC
  # files with a stored turn.
  qt5-image-formats-plugins kimageformat-plugins libheif-dev
  # heif-enc makes the gallery benchmark's HEIC photos.
  libheif-examples
  # The desktop's trash, and GLib's messages in the user's language.
  libglib2.0-dev libglib2.0-data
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
