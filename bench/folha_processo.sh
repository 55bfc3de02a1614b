#!/usr/bin/env bash
# folha_processo.sh [PASTA_DE_COMPILACAO]   (padrão: build/bench)
#
# The payroll import as a whole process: `torvcli folha importar` of the file of bench/folha
# (10,000 bonds under 200 employers) into a register holding only the sample indices, against
# isql running the literal INSERTs of a register of the same size (those the import sends) in one
# transaction. Each run starts from a fresh copy of the prepared database, copied outside the
# timing; VEZES runs each (3 by default) after one warm-up. The last line is
# "folha-processo ratio R (A s vs B s)", A the mean seconds of torvcli, B those of isql.
# Extra options for the file (--vinculos N, --empresas N) go in FOLHA_OPCOES.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$raiz/build/bench}"
vezes="${VEZES:-3}"
aquecimento=1

# shellcheck source=bench/medida.sh
source "$raiz/bench/medida.sh"
preparar_compilacao folha torvcli

torvcli="$build/programa/torvcli"
isql="$(command -v isql-fb || command -v isql)"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
unset TORV_BANCO
export QT_QPA_PLATFORM=offscreen
# shellcheck disable=SC2086
"$build/bench/folha" --preparar "$tmp" ${FOLHA_OPCOES:-} >/dev/null
pasta="$tmp/programa"
cp "$pasta/BD/TORV.FDB" "$tmp/base.fdb"
cp "$(dirname "$torvcli")/libzevselo.so" "$pasta/" 2>/dev/null || true

# Seconds of one run of a command on a fresh copy of the database.
uma_vez() {
  cp "$tmp/base.fdb" "$pasta/BD/TORV.FDB"
  local inicio fim
  inicio=$(date +%s%N)
  "$@" >/dev/null
  fim=$(date +%s%N)
  awk -v t="$((fim - inicio))" 'BEGIN { printf "%.3f", t / 1e9 }'
}

rodar_torvcli() { "$torvcli" --pasta "$pasta" folha importar "$tmp/TORV.RE"; }
rodar_isql() { "$isql" -q -ch UTF8 -u SYSDBA -p pavonkey -i "$tmp/insercoes.sql" "$pasta/BD/TORV.FDB"; }

# Mean of the timed runs after the warm-up.
media_fresca() {
  local i total=0 t
  for ((i = 0; i < aquecimento; i++)); do uma_vez "$1" >/dev/null; done
  for ((i = 0; i < vezes; i++)); do
    t=$(uma_vez "$1")
    total=$(awk -v a="$total" -v b="$t" 'BEGIN { print a + b }')
  done
  awk -v t="$total" -v n="$vezes" 'BEGIN { printf "%.3f", t / n }'
}

echo "$(grep -c '' "$tmp/insercoes.sql") linhas de INSERT; $vezes vezes cada, depois de $aquecimento de aquecimento"
a=$(media_fresca rodar_torvcli)
echo "torvcli folha importar: $a s"
b=$(media_fresca rodar_isql)
echo "isql, os mesmos INSERT: $b s"
awk -v a="$a" -v b="$b" 'BEGIN { printf "folha-processo ratio %.2f (%s s vs %s s)\n", a / b, a, b }'
