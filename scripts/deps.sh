#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test (as root), or
# names it (as anyone else). Usage: deps.sh [test|package|screenshots]
set -eu
need=(g++ cmake make pkg-config libtelnet-dev libsodium-dev)
if [ "${1:-}" = test ]; then
  # git names the sources for the format check; clang-format-19 is the one
  # formatter both Debian 12 and 13 ship.
  need+=(git libgtest-dev libgmock-dev libbenchmark-dev clang clang-format-19 man-db)
  # The league's end-to-end test carries its packets with binkd.
  need+=(binkd)
  # The fuzzers need clang's runtime libraries, which clang only recommends.
  major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  if [ -z "$major" ]; then
    # Before clang is installed: the version Debian's clang package brings.
    [ "$(id -u)" = 0 ] && [ -z "$(find /var/lib/apt/lists -name '*Packages' -print -quit 2>/dev/null)" ] && apt-get update
    major=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9]*\).*/\1/p' | head -n 1)
  fi
  [ -n "$major" ] && need+=("libclang-rt-$major-dev")
fi
# The Debian package: Depends from the binaries, Debian's flags, the check.
[ "${1:-}" = package ] && need+=(dpkg-dev lintian)
# The screenshots: a CP437 renderer for the captured screens.
[ "${1:-}" = screenshots ] && need+=(ansilove python3)
missing=()
for pkg in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
  # binkd comes for the league's test, which starts its own on loopback: the
  # system service its package starts (every interface) is not wanted.
  if printf '%s\n' "${missing[@]}" | grep -qx binkd; then
    if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
      systemctl disable --now binkd.service >/dev/null 2>&1 || true
    elif [ -x /etc/init.d/binkd ]; then
      /etc/init.d/binkd stop >/dev/null 2>&1 || true
      update-rc.d binkd disable >/dev/null 2>&1 || true
    fi
    echo "deps.sh: binkd is installed for the tests; its system service is stopped and disabled"
  fi
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root (su -c, or sudo where it is set up) with: apt-get install ${missing[*]}" >&2
  exit 1
fi
