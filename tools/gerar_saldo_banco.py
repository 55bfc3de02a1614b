#!/usr/bin/env python3
"""Gera o arquivo de saldo rescisório que a NOLVA devolveria, com dados sintéticos.

A entrada são os vínculos pedidos: o arquivo de solicitação de saldo (as linhas do
SolicitacaoIS.KD, sem o envelope) ou uma lista de vínculos em texto separado por tabulação:

    tipo  inscricao  pis  categoria  admissao(DDMMAAAA)  [nome  [saldo_centavos  [situacao_conta  [situacao_pis]]]]

A saída tem registros de 160 caracteres (Windows-1252, CR LF): cabeçalho 0, por empresa um
registro 1, as contas 2 e o fechamento 8, e o totalizador 9. Nomes e números da NOLVA são
inventados; nunca use dados de pessoas reais.

Com --falha NOME o arquivo sai com um defeito conhecido, e a saída padrão diz onde ele está e o
código que a carga deve registrar: "NOME<TAB>linha<TAB>codigo". --conta N escolhe a conta
defeituosa (1 a primeira, -1 a última). --falhas lista os defeitos conhecidos.
"""

import argparse
import pathlib
import sys

# The tests run this often from the source tree: no compiled copy of the imported module there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from campos_fixos import numero, texto  # noqa: E402

TAMANHO = 160


def trocar(linha, inicio, valor):
    """Substitui a partir da posição inicio (1 a 1) mantendo o tamanho."""
    return linha[: inicio - 1] + valor + linha[inicio - 1 + len(valor):]


class Conta:
    def __init__(self, tipo, inscricao, pis, categoria, admissao, nome="", saldo=None, situacao_conta=0,
                 situacao_pis=1):
        self.tipo = int(tipo)
        self.inscricao = int(inscricao)
        self.pis = int(pis)
        self.categoria = int(categoria)
        self.admissao = admissao
        self.nome = nome
        self.saldo = saldo if saldo is not None else 10000 + self.pis % 900000
        self.situacao_conta = int(situacao_conta)
        self.situacao_pis = int(situacao_pis)


def ler_solicitacao(caminho):
    protocolo = None
    responsavel = None
    contas = []
    with open(caminho, encoding="cp1252") as arquivo:
        for linha in arquivo:
            linha = linha.rstrip("\r\n")
            if linha.startswith("0"):
                inscricao = linha[2:16].strip()
                # A request without its responsible party's inscription leaves the default.
                if linha[1] in "12" and inscricao.isdigit():
                    responsavel = (linha[1], inscricao)
                protocolo = linha[31:61]
            elif linha.startswith("2"):
                contas.append(Conta(linha[1], linha[2:16], linha[16:27], linha[27:29], linha[29:37]))
    return protocolo, responsavel, contas


def ler_vinculos(caminho):
    contas = []
    with open(caminho, encoding="utf-8") as arquivo:
        for linha in arquivo:
            partes = linha.rstrip("\r\n").split("\t")
            if not linha.strip() or linha.startswith("#"):
                continue
            tipo, inscricao, pis, categoria, admissao = partes[:5]
            nome = partes[5] if len(partes) > 5 else ""
            saldo = int(partes[6]) if len(partes) > 6 and partes[6] else None
            situacao_conta = partes[7] if len(partes) > 7 else 0
            situacao_pis = partes[8] if len(partes) > 8 else 1
            contas.append(Conta(tipo, inscricao, pis, categoria, admissao, nome, saldo, situacao_conta, situacao_pis))
    return contas


def montar(contas, protocolo, responsavel, data, situacoes=None):
    """As linhas do arquivo e, por conta, o número da sua linha. situacoes dá, por inscrição, a
    situação da conta de uma empresa que não é regular: ela sai sem número, nome nem datas, e sem
    contas."""
    situacoes = situacoes or {}
    linhas = []
    linha_conta = []

    def adicionar(conteudo):
        conteudo = conteudo.ljust(TAMANHO - 6)
        assert len(conteudo) == TAMANHO - 6, conteudo
        linhas.append(conteudo + numero(len(linhas) + 1, 6))

    adicionar("0" + "3" + "02" + "FGTS" + str(responsavel[0]) + numero(responsavel[1], 14)
              + texto("RESPONSAVEL SINTETICO", 30) + data + protocolo + " " * 35 + "0" * 28)
    empresas = []
    for conta in contas:
        chave = (conta.tipo, conta.inscricao)
        if not empresas or empresas[-1][0] != chave:
            empresas.append((chave, []))
        empresas[-1][1].append(conta)
    total = 0
    for indice, ((tipo, inscricao), da_empresa) in enumerate(empresas, start=1):
        nolva = 1000 + indice
        situacao = situacoes.get(inscricao, 0)
        if situacao:
            adicionar("1" + "0" * 14 + " " * 40 + "0" * 16 + str(tipo) + numero(inscricao, 14) + numero(situacao, 2)
                      + "0" * 66)
            adicionar("8" + "0" * 14 + numero(0, 7) + numero(0, 16))
            continue
        adicionar("1" + numero(nolva, 14) + texto(f"EMPRESA SINTETICA {indice:04d}", 40) + "01062024" + "31052024"
                  + str(tipo) + numero(inscricao, 14) + "00" + "0" * 66)
        soma = 0
        for conta in da_empresa:
            sem_conta = conta.situacao_conta == 3
            nome = "" if sem_conta else (conta.nome or f"TRABALHADOR SINTETICO {len(linhas):04d}")
            saldo = conta.saldo if conta.situacao_conta == 0 else 0
            adicionar("2" + numero(0 if sem_conta else nolva, 14) + numero(0 if sem_conta else 50000 + len(linhas), 11)
                      + texto(nome, 40) + conta.admissao + numero(saldo, 13) + numero(conta.categoria, 2)
                      + str(conta.tipo) + numero(conta.inscricao, 14) + numero(conta.pis, 11)
                      + numero(0 if sem_conta else conta.situacao_pis, 2) + numero(conta.situacao_conta, 2)
                      + ("000000" if sem_conta else "202405") + "0" * 29)
            linha_conta.append(len(linhas))
            soma += saldo
        adicionar("8" + "0" * 14 + numero(len(da_empresa), 7) + numero(soma, 16))
        total += soma
    contadas = sum(1 for linha in linhas if linha[0] == "2")
    adicionar("9" + numero(len(empresas), 7) + numero(contadas, 7) + numero(len(empresas), 7) + numero(total, 16))
    return linhas, linha_conta


# Each fault: where it goes ("conta" the chosen account, a record type, or the file) and what it
# does to that line; the code the load records, at that line.
FALHAS = {
    "remessa": ("0", lambda l: trocar(l, 2, "4"), 131),
    "servico": ("0", lambda l: trocar(l, 3, "05"), 246),
    "fgts": ("0", lambda l: trocar(l, 5, "FGTX"), 247),
    "protocolo": ("0", lambda l: trocar(l, 62, "0" * 30), 450),
    "data-gravacao": ("0", lambda l: trocar(l, 54, "31022024"), 212),
    "brancos": ("0", lambda l: trocar(l, 100, "X"), 9),
    "zeros": ("0", lambda l: trocar(l, 130, "7"), 13),
    "tipo-registro": ("8", lambda l: trocar(l, 1, "7"), 113),
    "situacao-empresa": ("1", lambda l: trocar(l, 87, "04"), 248),
    "inscricao-empresa": ("1", lambda l: trocar(l, 86, str((int(l[85]) + 1) % 10)), 21),
    "data-credito": ("1", lambda l: trocar(l, 56, "01011960"), 369),
    "data-contabil": ("1", lambda l: trocar(l, 64, "01011960"), 370),
    "situacao-conta": ("conta", lambda l: trocar(l, 118, "05"), 216),
    "situacao-pis": ("conta", lambda l: trocar(l, 116, "00"), 285),
    "mes-competencia": ("conta", lambda l: trocar(l, 124, "13"), 34),
    "ano-competencia": ("conta", lambda l: trocar(l, 120, "1966"), 102),
    "pis": ("conta", lambda l: trocar(l, 115, str((int(l[114]) + 1) % 10)), 109),
    "saldo-numerico": ("conta", lambda l: trocar(l, 80, "A"), 11),
    "admissao": ("conta", lambda l: trocar(l, 67, "32132010"), 212),
    "categoria": ("conta", lambda l: trocar(l, 88, "99"), 336),
    "vinculo-inexistente": ("conta", lambda l: trocar(l, 67, "02" + l[68:74]), 289),
    "quantidade-empresa": ("8", lambda l: trocar(l, 16, numero(int(l[15:22]) + 1, 7)), 357),
    "total-empresa": ("8", lambda l: trocar(l, 23, numero(int(l[22:38]) + 1, 16)), 358),
    "quantidade-1": ("9", lambda l: trocar(l, 2, numero(int(l[1:8]) + 1, 7)), 295),
    "quantidade-2": ("9", lambda l: trocar(l, 9, numero(int(l[8:15]) + 1, 7)), 343),
    "quantidade-8": ("9", lambda l: trocar(l, 16, numero(int(l[15:22]) + 1, 7)), 344),
    "total-arquivo": ("9", lambda l: trocar(l, 23, numero(int(l[22:38]) + 1, 16)), 330),
}


def aplicar_falha(linhas, linha_conta, falha, conta):
    alvo, mudar, codigo = FALHAS[falha]
    if alvo == "conta":
        indice = linha_conta[conta - 1 if conta > 0 else conta] - 1
    else:
        indice = next(i for i, l in enumerate(linhas) if l[0] == alvo)
    linhas[indice] = mudar(linhas[indice])
    return indice + 1, codigo


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    entrada = argumentos.add_mutually_exclusive_group()
    entrada.add_argument("--solicitacao", help="o arquivo de solicitação de saldo (texto, 67 colunas)")
    entrada.add_argument("--vinculos", help="os vínculos, um por linha, separados por tabulação")
    argumentos.add_argument("--saida", help="o arquivo de saldo a gravar")
    argumentos.add_argument("--protocolo", default="2024060112000000000000000001",
                            help="o protocolo da solicitação (30 dígitos), quando a entrada não o traz")
    argumentos.add_argument("--responsavel", default="1:11222333000181", help="TIPO:INSCRICAO do responsável")
    argumentos.add_argument("--data", default="03062024", help="a data de gravação, DDMMAAAA")
    argumentos.add_argument("--falha", choices=sorted(FALHAS), help="o defeito a pôr no arquivo")
    argumentos.add_argument("--conta", type=int, default=1, help="a conta defeituosa: 1 a primeira, -1 a última")
    argumentos.add_argument("--situacao-empresa", action="append", default=[], metavar="INSCRICAO:SITUACAO",
                            help="uma empresa cuja conta não é regular (situação 1 a 3), sem contas")
    argumentos.add_argument("--falhas", action="store_true", help="lista os defeitos e os códigos que dão")
    opcoes = argumentos.parse_args()

    if opcoes.falhas:
        for nome, (alvo, _, codigo) in sorted(FALHAS.items()):
            print(f"{nome}\t{alvo}\t{codigo:04d}")
        return 0
    if not opcoes.saida or not (opcoes.solicitacao or opcoes.vinculos):
        argumentos.error("informe --saida e --solicitacao ou --vinculos")

    protocolo = opcoes.protocolo.rjust(30, "0")
    tipo, inscricao = opcoes.responsavel.split(":")
    responsavel = (tipo, inscricao)
    if opcoes.solicitacao:
        lido, do_arquivo, contas = ler_solicitacao(opcoes.solicitacao)
        protocolo = lido or protocolo
        responsavel = do_arquivo or responsavel
    else:
        contas = ler_vinculos(opcoes.vinculos)
    if not contas:
        print("nenhum vínculo na entrada", file=sys.stderr)
        return 1

    situacoes = {int(i): int(s) for i, s in (item.split(":") for item in opcoes.situacao_empresa)}
    linhas, linha_conta = montar(contas, protocolo, responsavel, opcoes.data, situacoes)
    if opcoes.falha:
        linha, codigo = aplicar_falha(linhas, linha_conta, opcoes.falha, opcoes.conta)
        print(f"{opcoes.falha}\t{linha}\t{codigo:04d}")
    with open(opcoes.saida, "w", encoding="cp1252", newline="") as arquivo:
        arquivo.write("".join(linha + "\r\n" for linha in linhas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
