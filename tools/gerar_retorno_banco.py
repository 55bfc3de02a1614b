#!/usr/bin/env python3
"""Gera, com dados sintéticos, as respostas da NOLVA a um arquivo de guias que o programa gravou.

A entrada é o arquivo rescisório como o fechamento o grava: o envelope selado (.KDF, do qual se
toma o componente GuiaTORV.KD) ou as linhas do GuiaTORV.KD já fora dele. Três respostas:

    processadas   as mesmas linhas de 500 caracteres, com banco, agência e as datas de quitação e
                  de processamento em cada registro 10 e o texto do banco no cabeçalho
    rejeitado     o reenvio rejeitado: cabeçalho 0, um detalhe 1 por motivo (cada motivo na guia
                  seguinte, voltando à primeira) e o totalizador 9, linhas de 500 caracteres
    chaves        as ocorrências de chave de identificação: registro 00 do responsável, 10 por
                  guia de empresa e 40 por trabalhador, com a chave com que ele saca o fundo

A saída é Windows-1252 com CR LF. Bancos, agências, chaves e códigos da NOLVA são inventados;
nunca use dados de pessoas reais.
"""

import argparse
import datetime
import io
import pathlib
import sys
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from campos_fixos import numero, texto  # noqa: E402

TAMANHO = 500
COMPONENTE = "GuiaTORV.KD"
TEXTO_BANCO = "RETORNO SINTETICO"


def campo(linha, inicio, tamanho):
    """O campo a partir da posição inicio (1 a 1)."""
    return linha[inicio - 1: inicio - 1 + tamanho]


def trocar(linha, inicio, valor):
    """Substitui a partir da posição inicio (1 a 1) mantendo o tamanho."""
    return linha[: inicio - 1] + valor + linha[inicio - 1 + len(valor):]


def ler_linhas(caminho):
    """As linhas do arquivo de guias, aberto do envelope quando é um."""
    dados = pathlib.Path(caminho).read_bytes()
    if dados.startswith(b"PK"):
        with zipfile.ZipFile(io.BytesIO(dados)) as envelope:
            nomes = [n for n in envelope.namelist() if n.upper() == COMPONENTE.upper()]
            if not nomes:
                raise SystemExit(f"{caminho}: o envelope não traz {COMPONENTE}")
            dados = envelope.read(nomes[0])
    linhas = [linha.rstrip("\r") for linha in dados.decode("cp1252").split("\n")]
    linhas = [linha for linha in linhas if linha.strip()]
    if not linhas or not linhas[0].startswith("00"):
        raise SystemExit(f"{caminho}: não é um arquivo de guias (falta o cabeçalho 00)")
    return linhas


def data(texto_ddmmaaaa):
    return datetime.datetime.strptime(texto_ddmmaaaa, "%d%m%Y").date()


def ddmmaaaa(dia):
    return dia.strftime("%d%m%Y")


class Guia:
    """O que a resposta precisa de um arquivo de guias."""

    def __init__(self, linhas):
        cabecalho = linhas[0]
        self.linhas = linhas
        self.tipo_responsavel = campo(cabecalho, 61, 1)
        self.inscricao_responsavel = campo(cabecalho, 62, 14)
        self.nome_responsavel = campo(cabecalho, 76, 30).strip()
        self.pagamento = campo(cabecalho, 305, 8)
        self.identificador = campo(cabecalho, 341, 30)
        self.empresas = [linha for linha in linhas if linha.startswith("10")]
        self.trabalhadores = [linha for linha in linhas if linha.startswith("40")]


def processadas(guia, args):
    quitacao = args.quitacao or guia.pagamento
    processamento = args.processamento or ddmmaaaa(data(quitacao) + datetime.timedelta(days=1))
    saida = []
    for linha in guia.linhas:
        if linha.startswith("00"):
            linha = trocar(linha, 469, texto(TEXTO_BANCO, 26))
        elif linha.startswith("10"):
            dados_banco = numero(args.banco, 3) + numero(args.agencia, 5) + quitacao + processamento
            linha = trocar(linha, 261, dados_banco)
            if args.sem_digitos:
                linha = trocar(linha, 285, " " * 4)
        saida.append(linha)
    return saida


def rejeitado(guia, args):
    motivos = args.motivo or ["01"]
    cabecalho = ("0" + ddmmaaaa(args.hoje) + " " * 6 + guia.tipo_responsavel + guia.inscricao_responsavel
                 + texto(guia.nome_responsavel, 24) + guia.identificador)
    saida = [cabecalho.ljust(TAMANHO)]
    for i, motivo in enumerate(motivos):
        empresa = guia.empresas[i % len(guia.empresas)]
        detalhe = ("1" + campo(empresa, 3, 1) + campo(empresa, 4, 14) + guia.pagamento + campo(empresa, 217, 44)
                   + " " * 22 + numero(motivo, 2))
        saida.append(detalhe.ljust(TAMANHO))
    saida.append(("9" + numero(len(motivos), 8)).ljust(TAMANHO))
    return saida


def registro_chaves(tipo, corpo, sequencia):
    linha = (tipo + corpo).ljust(TAMANHO - 5)[: TAMANHO - 5]
    return linha + numero(sequencia, 5)


def mensagem(codigo, descricao):
    return numero(codigo, 4) + texto(descricao, 341)


def chaves(guia, args):
    validade = ddmmaaaa(args.hoje + datetime.timedelta(days=args.validade))
    responsavel = guia.tipo_responsavel + guia.inscricao_responsavel
    saida = [registro_chaves(
        "00", responsavel + texto(guia.nome_responsavel, 30) + texto(guia.identificador[:20], 20) + "1"
        + " " * 81 + "1" + mensagem(0, "ARQUIVO PROCESSADO"), 1)]
    estabelecimento = 0
    for linha in guia.linhas:
        if linha.startswith("10"):
            estabelecimento += 1
            empresa = campo(linha, 3, 15)
            guia_numero = campo(linha, 217, 44)[27:44]
            saida.append(registro_chaves(
                "10", responsavel + empresa + texto(campo(linha, 54, 40).strip(), 30) + " " * 10
                + numero(estabelecimento, 14) + guia_numero + " " * 47 + mensagem(0, "GUIA PROCESSADA"),
                len(saida) + 1))
        elif linha.startswith("40"):
            pis, admissao = campo(linha, 33, 11), campo(linha, 44, 8)
            chave = pis + admissao + numero(len(saida), 4)
            saida.append(registro_chaves(
                "40", responsavel + campo(linha, 3, 15) + pis + admissao + campo(linha, 52, 2)
                + texto(campo(linha, 54, 70).strip(), 40) + numero(int(pis) % 99999999999, 11)
                + campo(linha, 161, 2) + campo(linha, 153, 8) + texto(campo(linha, 183, 3).strip(), 2) + " " + "N"
                + chave + validade + " " + "01" + numero(0, 4) + texto("CHAVE LIBERADA PARA SAQUE", 339),
                len(saida) + 1))
    return saida


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("resposta", choices=["processadas", "rejeitado", "chaves"])
    parser.add_argument("guia", help="o envelope .KDF do fechamento ou as linhas do GuiaTORV.KD")
    parser.add_argument("-o", "--saida", help="o arquivo gerado (padrão: a saída padrão)")
    parser.add_argument("--banco", type=int, default=999, help="banco arrecadador (processadas)")
    parser.add_argument("--agencia", type=int, default=1234, help="agência (processadas)")
    parser.add_argument("--quitacao", help="data de quitação DDMMAAAA (padrão: a data de pagamento)")
    parser.add_argument("--processamento", help="data de processamento DDMMAAAA (padrão: o dia seguinte à quitação)")
    parser.add_argument("--sem-digitos", action="store_true",
                        help="deixa em branco as posições 285-288 dos registros 10, como o banco pode devolver")
    parser.add_argument("--motivo", action="append", help="motivo de rejeição de dois dígitos (repetível)")
    parser.add_argument("--hoje", type=data, default=datetime.date.today(), help="data do arquivo DDMMAAAA")
    parser.add_argument("--validade", type=int, default=90, help="dias de validade da guia (chaves)")
    args = parser.parse_args()

    guia = Guia(ler_linhas(args.guia))
    if not guia.empresas:
        raise SystemExit(f"{args.guia}: o arquivo não tem guias de empresa (registros 10)")
    gerar = {"processadas": processadas, "rejeitado": rejeitado, "chaves": chaves}[args.resposta]
    conteudo = "".join(linha + "\r\n" for linha in gerar(guia, args)).encode("cp1252")
    if args.saida:
        pathlib.Path(args.saida).write_bytes(conteudo)
    else:
        sys.stdout.buffer.write(conteudo)


if __name__ == "__main__":
    main()
