#!/usr/bin/env bash
# Installs what the game needs to build and run on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-multimedia-dev libqt6svg6-dev qt6-qpa-plugins libxcb1-dev \
  libgtest-dev libbenchmark-dev \
  clang-14 libclang-rt-14-dev \
  xvfb openbox xdotool \
  fonts-dejavu-core fonts-dejavu-extra fonts-jura fonts-play fonts-liberation >/dev/null
