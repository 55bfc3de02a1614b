#!/usr/bin/env bash
# executar.sh PASTA_BUILD [EXECUCOES] [ALVO...]
# Runs every fuzz target (or the ones named) of a build configured with TORV_FUZZ=ON for the given
# number of executions each (20000 by default; 10000000 for a long run; backup_tabelas a fiftieth),
# starting from the seeds made by preparar.sh and the regression inputs of tests/fuzz/regressoes/ALVO, with the words of
# tests/fuzz/dicionarios/ALVO.dict when there is one. New inputs found stay in
# PASTA_BUILD/fuzz-trabalho/corpus/ALVO; a broken promise or a crash stops the run with libFuzzer's
# report and the input saved beside it (crash-*), to become a regression input.
set -euo pipefail
build="$(realpath "$1")"
execucoes="${2:-20000}"
shift $(( $# >= 2 ? 2 : $# ))
aqui="$(cd "$(dirname "$0")" && pwd)"
alvos=("$@")
if [ ${#alvos[@]} -eq 0 ]; then
  alvos=(folha saldo guia retorno rejeitado chaves indices backup backup_tabelas envelope recibo torc)
fi
# Targets whose every run goes deep (a restore of every table) run this fraction of the others'.
declare -A fracao=([backup_tabelas]=50)
# Inputs of the line readers stay within a few dozen records (their bounds have tests of their own):
# a longer input only multiplies the findings each run records. Archives keep room for their seeds.
declare -A tamanho=([indices]=262144 [backup]=262144 [backup_tabelas]=262144 [envelope]=262144)
trabalho="$build/fuzz-trabalho"
# Leaks of the Qt and database engine libraries at exit are not ours to report.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:intercept_memcmp=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
"$aqui/preparar.sh" "$build" "$trabalho/base"
export TORV_FUZZ_PASTA="$trabalho/base"

rodar() {
  local alvo="$1" corpus="$trabalho/corpus/$1" pasta="$trabalho/$1" regressoes=()
  mkdir -p "$corpus" "$pasta"
  cp -n "$trabalho/base/sementes/$alvo"/* "$corpus"/ 2>/dev/null || true
  if compgen -G "$aqui/regressoes/$alvo/*" >/dev/null; then
    regressoes=("$aqui/regressoes/$alvo"/*)
    # The inputs that once broke a promise run first, each once.
    (cd "$pasta" && "$build/fuzz/fuzz_$alvo" "${regressoes[@]}") >"$pasta/regressoes.log" 2>&1 ||
      { tail -60 "$pasta/regressoes.log"; echo "fuzz $alvo: uma regressão falhou"; return 1; }
  fi
  local inicio dicionario=()
  inicio=$(date +%s)
  [ -f "$aqui/dicionarios/$alvo.dict" ] && dicionario=(-dict="$aqui/dicionarios/$alvo.dict")
  # Without the entropic schedule and the comparison hooks each run costs about half: the
  # database engine compares memory often, and every hook would be a callback into libFuzzer.
  (cd "$pasta" && "$build/fuzz/fuzz_$alvo" -runs="$((execucoes / ${fracao[$alvo]:-1}))" -timeout=120 -rss_limit_mb=4096 \
      -max_len="${tamanho[$alvo]:-32768}" -entropic=0 -use_cmp=0 -print_final_stats=1 "${dicionario[@]}" "$corpus") >"$pasta/fuzz.log" 2>&1 ||
    { tail -60 "$pasta/fuzz.log"; echo "fuzz $alvo: falhou (a entrada ficou em $pasta)"; return 1; }
  echo "fuzz $alvo: $(sed -n 's/^stat::number_of_executed_units: *//p' "$pasta/fuzz.log" | tail -1) execuções," \
       "${#regressoes[@]} regressões, $(( $(date +%s) - inicio )) s"
}

# One target per core at a time; each copies the prepared folder into its own.
pids=()
for alvo in "${alvos[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do sleep 1; done
  rodar "$alvo" &
  pids+=($!)
done
falhas=0
for pid in "${pids[@]}"; do wait "$pid" || falhas=$((falhas + 1)); done
[ "$falhas" -eq 0 ] || { echo "fuzz: $falhas alvo(s) falharam"; exit 1; }
