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

if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Pasta de compilação não configurada: $build" >&2
  echo "cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORV_TESTS=OFF -DTORV_BENCH=ON" >&2
  exit 2
fi
nice cmake --build "$build" -j1 --target copia torvcli >/dev/null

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

# Mean wall-clock seconds of one run of a function, after the warm-up runs.
media() {
  local i inicio fim total=0
  for ((i = 0; i < aquecimento; i++)); do "$1"; done
  for ((i = 0; i < vezes; i++)); do
    inicio=$(date +%s%N)
    "$1"
    fim=$(date +%s%N)
    total=$((total + fim - inicio))
  done
  awk -v t="$total" -v n="$vezes" 'BEGIN { printf "%.3f", t / n / 1e9 }'
}

echo "$vezes vezes cada, depois de $aquecimento de aquecimento"
a=$(media rodar_torvcli)
echo "torvcli backup criar + backup restaurar: $a s"
b=$(media rodar_gbak)
echo "gbak -b + gbak -c: $b s"
awk -v a="$a" -v b="$b" 'BEGIN { printf "copia-processo ratio %.2f (%s s vs %s s)\n", a / b, a, b }'
