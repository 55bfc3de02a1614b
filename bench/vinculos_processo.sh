#!/usr/bin/env bash
# vinculos_processo.sh [PASTA_DE_COMPILACAO]   (padrão: build/bench)
#
# The list of bonds as whole processes: `torvcli vinculos` against isql running the one join that
# torvcli sends for it (taken from its own SQL log), both over the synthetic register of
# bench/arvore (10,000 bonds under 200 employers). Each one runs VEZES times (10 by default) after
# two warm-up runs; the last line is "vinculos-processo ratio R (A s vs B s)", A the mean seconds
# of torvcli, B those of isql. The goal is R <= 3. Extra options for the register
# (--vinculos N, --empresas N) go in ARVORE_OPCOES.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$raiz/build/bench}"
vezes="${VEZES:-10}"
aquecimento=2

# shellcheck source=bench/medida.sh
source "$raiz/bench/medida.sh"
preparar_cadastro

# One run with the SQL log on gives the statement of the list.
cp "$pasta/TORC.ini" "$tmp/TORC.ini"
printf 'LOGSQL=S\n' >>"$pasta/TORC.ini"
"$torvcli" --pasta "$pasta" vinculos >/dev/null
# The log writes each statement on the line after its date line.
awk '/^[0-9][0-9]\/.* -+$/ { getline; if (consulta == "" && /FROM SFGTBG03_EMPREGADO/) consulta = $0 }
     END { print consulta ";" }' "$pasta/TORCBD.log" >"$consulta"
cp "$tmp/TORC.ini" "$pasta/TORC.ini"
rm -f "$pasta/TORCBD.log"
if ! grep -q "SFGTBG04_VINCULO_EMPREGATICIO" "$consulta"; then
  echo "a consulta da lista não foi encontrada no log de SQL" >&2
  exit 1
fi

rodar_torvcli() { "$torvcli" --pasta "$pasta" vinculos >/dev/null; }
rodar_isql() { "$isql" -q -ch UTF8 -u SYSDBA -p pavonkey -i "$consulta" "$pasta/BD/TORV.FDB" >/dev/null; }

linhas=$("$torvcli" --pasta "$pasta" vinculos | wc -l)
echo "torvcli vinculos: $linhas linhas; $vezes vezes cada, depois de $aquecimento de aquecimento"
a=$(media rodar_torvcli)
echo "torvcli vinculos: $a s (meta: até 3x o isql)"
b=$(media rodar_isql)
echo "isql, a mesma consulta: $b s"
awk -v a="$a" -v b="$b" 'BEGIN { printf "vinculos-processo ratio %.2f (%s s vs %s s)\n", a / b, a, b }'
