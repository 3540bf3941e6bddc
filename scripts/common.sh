# shellcheck shell=bash
# What the scripts share. Sourcing it moves to the top of the checkout.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# install_packages [PACKAGE...]: those of the list, and the named ones
# shellcheck disable=SC2120
install_packages() {
    local package missing=() as_root=()
    while read -r package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done < <(grep -v '^#' scripts/packages.txt && for package; do echo "$package"; done)
    ((${#missing[@]} > 0)) || return 0

    echo "Installing: ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
    # The tests start sshd on loopback themselves; the system's own SSH service, which the package starts, was not ours
    # to turn on.
    if [[ " ${missing[*]} " == *" openssh-server "* ]] && [[ -d /run/systemd/system ]]; then
        "${as_root[@]}" systemctl disable --now ssh.service >&2 || true
    fi
}

build_folder() {
    if [[ $1 == release ]]; then echo build; else echo "build/$1"; fi
}

# build PRESET [TARGET...]
build() {
    local preset=$1 folder
    shift
    folder=$(build_folder "$preset")
    install_packages
    [[ -f $folder/build.ninja ]] || cmake --preset "$preset" >&2
    cmake --build "$folder" --target "${@:-all}" >&2
}

# The web engine's sandbox refuses root.
((EUID != 0)) || export QTWEBENGINE_DISABLE_SANDBOX=1
