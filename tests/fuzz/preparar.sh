#!/usr/bin/env bash
# preparar.sh PASTA_BUILD DESTINO
# Prepares what the fuzz targets start from, with the program's own commands and generators:
#   DESTINO/programa   a program folder whose database went through a whole cycle (index package,
#                      payroll, collection closed into a sealed guide file), so that the seeds below
#                      meet the register they were made for;
#   DESTINO/sementes/ALVO   one seed corpus per target.
set -euo pipefail
build="$(realpath "$1")"
destino="$2"
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
rm -rf "$destino"
mkdir -p "$destino/sementes"
destino="$(realpath "$destino")"
prog="$destino/programa"
cp -r "$build/programa" "$prog"
rm -rf "$prog/BD" "$prog/Backup" "$prog/TEMP" "$prog/Arquivos"
mkdir -p "$prog/BD"
cp "$build/db/TORV.FDB" "$prog/BD/TORV.FDB"
# A scratch database: without forced writes each commit skips the disk flush.
gfix -write async "$prog/BD/TORV.FDB" -user SYSDBA >/dev/null
printf 'LOGSQL=N\n' > "$prog/TORC.ini"

cli() { "$prog/torvcli" --pasta "$prog" "$@" >/dev/null; }
semente() { mkdir -p "$destino/sementes/$1"; cp "$2" "$destino/sementes/$1/${3:-$(basename "$2")}"; }
# An archive seed also in the listed form (odd first byte) of its entries: ALVO ARQUIVO [SENHA].
semente_listada() {
  mkdir -p "$destino/sementes/$1"
  python3 "$raiz/tests/fuzz/listar_zip.py" "$2" "$destino/sementes/$1/$(basename "$2").lista" "${@:3}"
}
trabalho="$destino/trabalho"
mkdir -p "$trabalho"

cli indices importar "$raiz/tests/data/indices/IND_TORV.ZIP"
python3 "$raiz/tools/gerar_folha.py" --empresas 2 --vinculos 2 --semente 7 --saida "$trabalho/TORV.RE"
cli folha importar "$trabalho/TORV.RE"
cli saldos solicitar --saida "$trabalho/SOL.KDF"
cli envelope abrir "$trabalho/SOL.KDF" SolicitacaoIS.KD "$trabalho"
python3 "$raiz/tools/gerar_saldo_banco.py" --solicitacao "$trabalho/SolicitacaoIS.KD" --saida "$trabalho/SALDO.RET"
cli saldos carregar "$trabalho/SALDO.RET"
# Only the first employer's bonds are closed: the other's stay free for the balance loads.
primeira="$("$prog/torvcli" --pasta "$prog" empresas | awk 'NR==1 {print $1}')"
cli movimento abrir 16/06/2025
cli participacao marcar --empresa "$primeira" --confirmar
cli movimento fechar --saida "$trabalho/GuiaTORV.KDF"
cli envelope abrir "$trabalho/GuiaTORV.KDF" GuiaTORV.KD "$trabalho"

# Payroll: the imported file, another of one employer, and two with a known fault.
semente folha "$trabalho/TORV.RE"
python3 "$raiz/tools/gerar_folha.py" --empresas 1 --vinculos 1 --semente 11 --saida "$trabalho/nova.RE"
semente folha "$trabalho/nova.RE"
for falha in competencia-repetida pis-digito; do
  python3 "$raiz/tools/gerar_folha.py" --empresas 1 --vinculos 2 --semente 3 --falha "$falha" \
    --saida "$trabalho/$falha.RE" >/dev/null
  semente folha "$trabalho/$falha.RE"
done

# Balance: the bank's answer to the request, and one with a fault.
semente saldo "$trabalho/SALDO.RET"
python3 "$raiz/tools/gerar_saldo_banco.py" --solicitacao "$trabalho/SolicitacaoIS.KD" --falha total-empresa \
  --saida "$trabalho/SALDO-FALHA.RET" >/dev/null
semente saldo "$trabalho/SALDO-FALHA.RET"

# The guide file, its envelope, and the bank's three answers.
semente guia "$trabalho/GuiaTORV.KD"
semente envelope "$trabalho/GuiaTORV.KDF"
semente_listada envelope "$trabalho/GuiaTORV.KDF"
for resposta in processadas rejeitado chaves; do
  python3 "$raiz/tools/gerar_retorno_banco.py" "$resposta" "$trabalho/GuiaTORV.KDF" -o "$trabalho/$resposta.txt" >/dev/null
done
semente retorno "$trabalho/processadas.txt"
semente retorno "$trabalho/rejeitado.txt"
semente rejeitado "$trabalho/rejeitado.txt"
semente chaves "$trabalho/chaves.txt"
semente guia "$trabalho/processadas.txt"

# The index package cut to its first lines (each run of a whole package would take seconds), and
# a backup of the prepared register holding that small package.
python3 - "$raiz/tests/data/indices/IND_TORV.ZIP" "$trabalho/IND_TORV.ZIP" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as origem, zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as destino:
    for entrada in origem.infolist():
        dados = origem.read(entrada)
        if not entrada.filename.endswith(".001"):
            dados = b"".join(dados.splitlines(keepends=True)[:12])
        destino.writestr(entrada, dados)
PY
semente indices "$trabalho/IND_TORV.ZIP"
semente_listada indices "$trabalho/IND_TORV.ZIP"
copia="$trabalho/copia"
cp -r "$prog" "$copia"
"$copia/torvcli" --pasta "$copia" indices importar "$trabalho/IND_TORV.ZIP" >/dev/null
"$copia/torvcli" --pasta "$copia" backup criar "$trabalho/copia.zip" >/dev/null
semente backup "$trabalho/copia.zip"
senha="$(sed -n 's/.*SenhaArquivo = "\(.*\)";/\1/p' "$raiz/src/backup/unCopiaSeguranca.h")"
semente backup_tabelas "$trabalho/copia.zip"
semente_listada backup_tabelas "$trabalho/copia.zip" "$senha"

# A receipt signed on the spot by a certificate made for it.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=Protocolo" -days 2 \
  -keyout "$trabalho/chave.pem" -out "$trabalho/cert.pem" 2>/dev/null
printf 'recibo' | openssl cms -sign -nodetach -binary -signer "$trabalho/cert.pem" -inkey "$trabalho/chave.pem" \
  -outform DER | base64 -w0 > "$trabalho/assinatura.b64"
identificador="$("$prog/torvcli" --pasta "$prog" arquivos | awk 'NR==1 {print $1}')"
cat > "$trabalho/recibo.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<receipt>
  <footer>
    <signature>$(cat "$trabalho/assinatura.b64")</signature>
    <content_id>${identificador}</content_id>
    <protocol_id>PRT-2025-000123</protocol_id>
    <protocol_date>17/06/2025 10:30:00</protocol_date>
  </footer>
  <body>
    <info>GuiaTORV.KDF</info>
  </body>
</receipt>
XML
semente recibo "$trabalho/recibo.xml"

# The configuration as delivered and as a user may have edited it.
semente torc "$raiz/db/TORC.ini"
printf 'LOGSQL=S\r\nGRAVA_ARQUIVO=S\r\nSITE_NOLVA=https://exemplo.invalido/nolva\r\n' > "$trabalho/TORC.ini"
semente torc "$trabalho/TORC.ini" editado.ini
rm -rf "$trabalho"
