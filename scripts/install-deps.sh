#!/usr/bin/env bash
# Installs every Debian package the program needs to build, run and test.
# Idempotent: it does nothing (and prints nothing) when everything is present.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-ibase libgl-dev
  libqt6svg6 adwaita-icon-theme qt6-translations-l10n
  libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
  libzip-dev zipcmp zipmerge ziptool
  libzint-dev
  libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  poppler-utils
  zbar-tools
  clang libclang-rt-14-dev openssl
  strace
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "A instalar pacotes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
