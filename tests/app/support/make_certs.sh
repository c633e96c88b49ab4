#!/usr/bin/env bash
# Makes a CA for one test run in DIR and signs two server certificates with it: server.pem for
# 127.0.0.1 and localhost, wrong.pem for another host name; other-ca.pem is a CA nobody uses.
set -euo pipefail
dir=$1
cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=ORV Test CA" \
  -keyout ca.key -out ca.pem 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=ORV Other CA" \
  -keyout other-ca.key -out other-ca.pem 2>/dev/null
sign() { # name subject-alt-names
  openssl req -newkey rsa:2048 -nodes -subj "/CN=$1" -keyout "$1.key" -out "$1.csr" 2>/dev/null
  printf 'subjectAltName=%s\n' "$2" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile "$1.ext" -out "$1.pem" 2>/dev/null
}
sign server "IP:127.0.0.1,DNS:localhost"
sign wrong "DNS:wrong.example"
