#!/usr/bin/env bash
# Installs the Debian 12 packages the reader needs to build, test and run.
# Only what is missing is installed; through sudo when not root.
# --x11 adds a bare X server for trying the reader headless; --bench adds the
# peer libraries the benchmarks measure against.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev libqt6multimediawidgets6 libqt6opengl6-dev
  # The media player's decoders: WAV, MP3 and AVI with Motion JPEG.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libjpeg62-turbo-dev libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation
  # The printing tests read the PDF files they print: text and rendered pages.
  poppler-utils
)
# The benchmarks measure the GIF decoder against giflib and the full-text search
# against ripgrep, on the same files in the same run.
for option in "$@"; do
  case "$option" in
    --x11) packages+=(xvfb xauth x11-utils) ;;
    --bench) packages+=(libgif-dev ripgrep) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
