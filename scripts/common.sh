# Shared by scripts/test, scripts/run and scripts/bench: installs what is missing and builds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-translations-l10n qtkeychain-qt6-dev dbus
  liblhasa-dev lhasa jlha-utils libjpeg-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdg-utils)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# build DIR BUILD_TYPE [extra cmake args...]
# Builds every target, or only the targets named in BUILD_TARGETS (space-separated).
build() {
  local dir="$1" type="$2"; shift 2
  local launcher=() targets=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout are hashed relative to it, so that clones in other folders share the cache.
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
  [ -n "${BUILD_TARGETS:-}" ] && read -r -a targets <<<"$BUILD_TARGETS" && targets=(--target "${targets[@]}")
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}
