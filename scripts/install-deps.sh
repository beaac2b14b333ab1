#!/bin/bash
# Installs the Debian packages the build and the tests need, where missing.
set -e
PKGS="cmake g++ make qt6-base-dev libgl1-mesa-dev libgtest-dev qpdf poppler-utils libboost-math-dev"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != "0" ]; then
  echo "Missing packages:$missing"
  echo "Run as root: apt-get update && apt-get install -y$missing"
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $missing
