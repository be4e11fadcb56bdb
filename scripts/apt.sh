# SPDX-License-Identifier: MIT
# Sourced by the scripts that install or remove Debian packages.
#
# as_root COMMAND... runs a command as root, through sudo when not root, with
# DEBIAN_FRONTEND=noninteractive given to the command itself (sudo would drop it from the
# caller's environment).
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        env DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# is_installed PACKAGE succeeds when dpkg has the package installed.
is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# installed_packages prints every installed package (with its architecture where dpkg names it)
# and its version, one a line, sorted bytewise for comm, to compare the machine before and after.
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Version}\n' |
        awk '$1 == "ii" { print $2, $3 }' | LC_ALL=C sort
}

# install_missing PACKAGE... installs those of the packages that are not installed yet, and
# nothing when all are there.
install_missing() {
    local missing=() package
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    if ((${#missing[@]} > 0)); then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}
