#!/usr/bin/env bash
# Checks scripts/deb-src-entry.sh on a small APT configuration: one-line and deb822 entries,
# options carried over (architecture options dropped), disabled entries and entries that already
# have sources left out, a key written into the entry kept whole, the script's own output unread.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
apt="$(mktemp -d)"
trap 'rm -rf "$apt"' EXIT
mkdir -p "$apt/sources.list.d"

cat >"$apt/sources.list" <<'LIST'
# main archive
deb [arch=amd64 signed-by=/keys/main.gpg] http://archive.test/debian bookworm main contrib
deb http://archive.test/extra bookworm main   # trailing comment
deb-src http://archive.test/extra bookworm main
deb [trusted=yes] http://flat.test/repo ./
LIST
cat >"$apt/sources.list.d/more.sources" <<'SOURCES'
Types: deb
URIs: http://archive.test/security
Suites: bookworm-security
Components: main
Architectures: amd64
Check-Valid-Until: no
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 abcd
 -----END PGP PUBLIC KEY BLOCK-----

# switched off
Types: deb
URIs: http://off.test/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb deb-src
URIs: http://both.test/debian
Suites: bookworm
Components: main
SOURCES
cat >"$apt/sources.list.d/own.sources" <<'OWN'
Types: deb
URIs: http://must-not-be-read.test/debian
Suites: bookworm
Components: main
OWN

expected='Types: deb-src
URIs: http://archive.test/debian
Suites: bookworm
Components: main contrib
Signed-By: /keys/main.gpg

Types: deb-src
URIs: http://flat.test/repo
Suites: ./
Trusted: yes

Types: deb-src
URIs: http://archive.test/security
Suites: bookworm-security
Components: main
Check-Valid-Until: no
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 abcd
 -----END PGP PUBLIC KEY BLOCK-----'

actual="$(APT_DIR="$apt" bash "$here/scripts/deb-src-entry.sh" "$apt/sources.list.d/own.sources")"
if [ "$actual" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$actual") || true
    echo "FAIL: unexpected deb-src entries (expected first, actual second)"
    exit 1
fi

# Nothing configured: no output and success.
empty="$(mktemp -d)"
out="$(APT_DIR="$empty" bash "$here/scripts/deb-src-entry.sh")"
rmdir "$empty"
[ -z "$out" ] || { echo "FAIL: output without any configured source"; exit 1; }
echo "deb-src entries as expected"
