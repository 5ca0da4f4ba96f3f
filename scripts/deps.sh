# Sourced by scripts/play and scripts/test: installs the Debian packages the
# build, the tests and the game need, when any is missing.
DAK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libpulse-dev libqt6svg6 libxkbcommon-dev libxrandr-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-comic-neue fonts-liberation2 fonts-dejavu-core fonts-urw-base35
)
DAK_TEST_PACKAGES=(pulseaudio pulseaudio-utils sox xvfb xauth x11-xserver-utils x11-utils xdotool openbox
  xfwm4 dbus-daemon desktop-file-utils appstream strace)

dak_install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

dak_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build
}
