#!/bin/sh
# Makes a throw-away certificate authority, a loopback server certificate it signed, and a
# self-signed "rogue" server certificate no client should trust. Keys stay in the given folder
# (a build folder); they are never committed.
set -eu
out=${1:?usage: make_test_certs.sh OUTPUT_FOLDER}
[ -f "$out/rogue.pem" ] && exit 0
# Made aside and moved into place whole, so test processes running side by side never see a
# half-written set.
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
work=$(mktemp -d "$out.tmp.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
subj_alt="subjectAltName=IP:127.0.0.1,DNS:localhost"
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Vandrell Test CA" \
  -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
printf '%s\n' "$subj_alt" > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
  -extfile server.ext -out server.pem 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=127.0.0.1" -addext "$subj_alt" \
  -keyout rogue.key -out rogue.pem 2>/dev/null
rm -f server.csr server.ext ca.srl
mv -T "$work" "$out" 2>/dev/null || [ -f "$out/rogue.pem" ]
