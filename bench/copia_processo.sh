#!/usr/bin/env bash
# copia_processo.sh [PASTA_DE_COMPILACAO]   (padrão: build/bench)
#
# Backup plus restore as whole processes: `torvcli backup criar` then `torvcli backup restaurar`
# against `gbak -b` then `gbak -c` of the same database file, over the synthetic register of
# bench/copia (10,000 bonds under 200 employers, with accounts and complements). Each pair runs
# VEZES times (5 by default) after one warm-up run; the last line is
# "copia-processo ratio R (A s vs B s)", A the mean seconds of torvcli's pair, B those of gbak's.
# Extra options for the register (--vinculos N, --empresas N) go in COPIA_OPCOES.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$raiz/build/bench}"
vezes="${VEZES:-5}"
aquecimento=1

# shellcheck source=bench/medida.sh
source "$raiz/bench/medida.sh"
preparar_compilacao copia torvcli

copia="$build/bench/copia"
torvcli="$build/programa/torvcli"
gbak="$(command -v gbak)"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
pasta="$tmp/programa"

# The register goes to a fresh copy of the delivered database, never to a configured server.
unset TORV_BANCO
# shellcheck disable=SC2086
"$copia" --preparar "$pasta" ${COPIA_OPCOES:-} | tail -1

rodar_torvcli() {
  "$torvcli" --pasta "$pasta" backup criar "$tmp/copia.zip" >/dev/null
  "$torvcli" --pasta "$pasta" backup restaurar "$tmp/copia.zip" >/dev/null
}
rodar_gbak() {
  rm -f "$tmp/copia.fbk" "$tmp/RESTAURADA.FDB"
  "$gbak" -user SYSDBA -password pavonkey -b "$pasta/BD/TORV.FDB" "$tmp/copia.fbk"
  "$gbak" -user SYSDBA -password pavonkey -c "$tmp/copia.fbk" "$tmp/RESTAURADA.FDB"
}

echo "$vezes vezes cada, depois de $aquecimento de aquecimento"
a=$(media rodar_torvcli)
echo "torvcli backup criar + backup restaurar: $a s"
b=$(media rodar_gbak)
echo "gbak -b + gbak -c: $b s"
awk -v a="$a" -v b="$b" 'BEGIN { printf "copia-processo ratio %.2f (%s s vs %s s)\n", a / b, a, b }'
