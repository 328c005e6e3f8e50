#!/usr/bin/env bash
# Installs every package the build, the tests and the program need (Debian 12).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      libsqlite3-dev libpq-dev postgresql libsodium-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev libminizip-dev
      qt6-base-dev qt6-translations-l10n libgl-dev fonts-liberation xdg-utils
      poppler-utils xvfb libxtst-dev locales)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests read numbers under an Italian locale too (the program's own
# formats must not follow the host's): it_IT.UTF-8 is generated once.
if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  # Through /etc/locale.gen, so that a later locale-gen keeps it.
  grep -qx 'it_IT.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'it_IT.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
