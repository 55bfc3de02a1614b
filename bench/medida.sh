# Shared by the process benchmarks: sourced, not run. Needs $build (a configured build folder),
# $vezes and $aquecimento; compiles the targets given to preparar_compilacao.

preparar_compilacao() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "Pasta de compilação não configurada: $build" >&2
    echo "cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORV_TESTS=OFF -DTORV_BENCH=ON" >&2
    exit 2
  fi
  nice cmake --build "$build" -j1 --target "$@" >/dev/null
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

# A fresh program folder $pasta, under a temporary folder $tmp removed on exit, holding the
# synthetic register of bench/arvore (options in ARVORE_OPCOES), with the SELECTs of the tree's
# reading in $consulta; $torvcli and $isql are the programs the process benchmarks run on it.
preparar_cadastro() {
  preparar_compilacao arvore torvcli
  torvcli="$build/programa/torvcli"
  isql="$(command -v isql-fb || command -v isql)"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  pasta="$tmp/programa"
  consulta="$tmp/consulta.sql"
  # The register goes to a fresh copy of the delivered database, never to a configured server.
  unset TORV_BANCO
  export QT_QPA_PLATFORM=offscreen
  # shellcheck disable=SC2086
  "$build/bench/arvore" --preparar "$pasta" --consulta "$consulta" ${ARVORE_OPCOES:-} 2>/dev/null
}
