#!/usr/bin/env bash
# arvore_processo.sh [PASTA_DE_COMPILACAO]   (padrão: build/bench)
#
# The register tree as whole processes: `torvcli arvore` against isql reading the same rows with
# the tree's own query, both over the synthetic register of bench/arvore (10,000 bonds under 200
# employers). Each one runs VEZES times (10 by default) after two warm-up runs; the last line is
# "arvore-processo ratio R (A s vs B s)", A the mean seconds of torvcli, B those of isql.
# Extra options for the register (--vinculos N, --empresas N) go in ARVORE_OPCOES.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$raiz/build/bench}"
vezes="${VEZES:-10}"
aquecimento=2

# shellcheck source=bench/medida.sh
source "$raiz/bench/medida.sh"
preparar_cadastro

rodar_torvcli() { "$torvcli" --pasta "$pasta" arvore >/dev/null; }
rodar_isql() { "$isql" -q -ch UTF8 -u SYSDBA -p pavonkey -i "$consulta" "$pasta/BD/TORV.FDB" >/dev/null; }

linhas=$("$torvcli" --pasta "$pasta" arvore | wc -l)
echo "torvcli arvore: $linhas linhas; $vezes vezes cada, depois de $aquecimento de aquecimento"
a=$(media rodar_torvcli)
echo "torvcli arvore: $a s"
b=$(media rodar_isql)
echo "isql, a mesma consulta: $b s"
awk -v a="$a" -v b="$b" 'BEGIN { printf "arvore-processo ratio %.2f (%s s vs %s s)\n", a / b, a, b }'
