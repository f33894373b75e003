#!/usr/bin/env bash
# Installs what the build, the tests and the program need, with apt-get, skipping apt
# entirely when everything is already there. Needs root (or sudo) only to install.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n libqcustomplot-dev
  qt6-tools-dev qt6-l10n-tools                # lupdate, lrelease and their CMake functions
  libxcb1-dev                                 # the program's check that an X display answers
  fonts-dejavu-core
  dpkg-dev file desktop-file-utils appstream  # the package and the checks of what is installed
  lintian man-db                              # the package's policy check, the manual page's
  weston qt6-wayland xvfb xauth x11-utils     # the window on a headless compositor and X server
  libhwy-dev                                  # Highway's VQSort, the sort of a chunk in memory
  poppler-utils                               # pdftotext, pdftoppm: the tests read the PDFs back
)
# The messages in English under an English locale, in Russian otherwise, as the program
# speaks.
locale_name=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
say() {
  if [[ $locale_name == en* ]]; then echo "$2"; else echo "$1"; fi
}

# One list for building, testing and running alike (xvfb and xauth, for a window with no
# display, among them). --bench adds what bench/peer_bench needs beside the build; the
# script takes no other option.
for arg in "$@"; do
  if [[ "$arg" == --bench ]]; then
    packages+=(libstxxl-dev)
  else
    say "scripts/setup.sh не принимает параметров, кроме --bench (получено: $arg)" \
      "scripts/setup.sh takes no options but --bench (given: $arg)" >&2
    exit 2
  fi
done

missing=()
for p in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then
    sudo=(sudo)
  else
    say "Нужны пакеты ${missing[*]}: запустите эту команду от имени root." \
      "Packages ${missing[*]} are needed: run this command as root." >&2
    exit 1
  fi
fi
say "Установка пакетов: ${missing[*]}" "Installing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
