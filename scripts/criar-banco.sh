#!/usr/bin/env bash
# criar-banco.sh ISQL DESTINO schema.sql [referencia.sql ...]
# Creates a new database file (UTF8) with the embedded engine and runs the scripts in order.
set -euo pipefail
isql="$1"; dest="$2"; shift 2
tmp="${dest}.novo"
rm -f "$tmp"
mkdir -p "$(dirname "$dest")"
{
  echo "SET SQL DIALECT 3;"
  echo "SET NAMES UTF8;"
  echo "CREATE DATABASE '${tmp}' USER 'SYSDBA' PASSWORD 'pavonkey' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;"
  echo "SET AUTODDL ON;"
  for f in "$@"; do
    echo "INPUT '$(realpath "$f")';"
    echo "COMMIT;"
  done
} > "${tmp}.sql"
# -b: stop at the first error; the output is checked as well, since isql reports some errors
# without a failing exit code.
out=$("$isql" -q -b -ch UTF8 -i "${tmp}.sql" 2>&1) || { echo "$out" >&2; rm -f "$tmp" "${tmp}.sql"; exit 1; }
if echo "$out" | grep -qiE 'Statement failed|SQLSTATE|error'; then
  echo "$out" >&2; rm -f "$tmp" "${tmp}.sql"; exit 1
fi
rm -f "${tmp}.sql"
mv -f "$tmp" "$dest"
