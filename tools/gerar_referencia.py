#!/usr/bin/env python3
"""Writes the reference data of the delivered database (db/reference/NN_<table>.sql).

The lists live as tab-separated files in tools/referencia/ (one row a line, "#" starts a
comment line); the business-day calendar and the deposit rates are computed here. Every
output file holds one INSERT per line, UTF-8, with quotes doubled, so that a change in a list
shows as a one-line change in review.

    python3 tools/gerar_referencia.py            # writes db/reference/
    python3 tools/gerar_referencia.py --verificar  # fails when db/reference/ is out of date
"""

import argparse
import datetime
import pathlib
import re
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent
DADOS = RAIZ / "tools" / "referencia"
DESTINO = RAIZ / "db" / "reference"

# The payroll layout has no occupation for domestic employees: category 6 must carry this code
# of the collection's own, which the official occupation list does not have.
CBO_DOMESTICO = ("005121", "Empregado doméstico (código próprio do recolhimento rescisório)")

PRIMEIRO_ANO_CALENDARIO = 1967
ULTIMO_ANO_CALENDARIO = 2035


def texto(valor):
    return "'" + str(valor).replace("'", "''") + "'"


def ler_tsv(nome, colunas, colunas_chave=1):
    """Rows of a data file; fails on a row with the wrong number of columns or a repeated key.
    A name with "*" reads every matching file, in name order, as one list."""
    linhas = []
    chaves = set()
    caminhos = sorted(DADOS.glob(nome)) if "*" in nome else [DADOS / nome]
    for caminho in caminhos:
        linhas += ler_um_tsv(caminho, colunas, colunas_chave, chaves)
    return linhas


def ler_um_tsv(caminho, colunas, colunas_chave, chaves):
    linhas = []
    for numero, linha in enumerate(caminho.read_text(encoding="utf-8").splitlines(), 1):
        if not linha.strip() or linha.startswith("#"):
            continue
        campos = linha.split("\t")
        if len(campos) != colunas or any(not c.strip() for c in campos):
            raise SystemExit(f"{caminho}:{numero}: esperadas {colunas} colunas preenchidas")
        campos = [c.strip() for c in campos]
        chave = tuple(campos[:colunas_chave])
        if chave in chaves:
            raise SystemExit(f"{caminho}:{numero}: chave repetida {chave}")
        chaves.add(chave)
        linhas.append(campos)
    return linhas


def insercoes(tabela, colunas, linhas):
    cabeca = f"INSERT INTO {tabela} ({', '.join(colunas)}) VALUES ("
    return [cabeca + ", ".join(valores) + ");" for valores in linhas]


# ----------------------------------------------------------------------------- simple lists


def fpas():
    return insercoes("SFGTBT01_FPAS", ["NU_INSS", "DE_FPAS"],
                     [[str(int(c)), texto(d)] for c, d in ler_tsv("fpas.tsv", 2)])


def simples():
    return insercoes("SFGTBT02_TIPO_OPCAO_SIMPLES", ["NU_SIMPLES", "DE_SIMPLES"],
                     [[str(int(c)), texto(d)] for c, d in ler_tsv("simples.tsv", 2)])


def cnae():
    linhas = []
    for codigo, descricao in ler_tsv("cnae*.tsv", 2):
        if not re.fullmatch(r"\d{7}", codigo):
            raise SystemExit(f"cnae.tsv: código inválido {codigo}")
        linhas.append([str(int(codigo)), texto(descricao)])
    return insercoes("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5", ["NU_IBGE", "DE_ATIVIDADE_CNAE"], linhas)


def categorias():
    linhas = []
    for codigo, descricao, ctps in ler_tsv("categorias.tsv", 3):
        if ctps not in ("S", "N"):
            raise SystemExit(f"categorias.tsv: IC_CTPS inválido para {codigo}")
        linhas.append([str(int(codigo)), texto(descricao), texto(ctps)])
    return insercoes("SFGTBT04_CATEGORIA_EMPREGADO", ["NU_CATEGORIA", "DE_CATEGORIA", "IC_CTPS"], linhas)


def cbo():
    linhas = [[texto(CBO_DOMESTICO[0]), texto(CBO_DOMESTICO[1])]]
    for codigo, descricao in ler_tsv("cbo*.tsv", 2):
        if not re.fullmatch(r"\d{6}", codigo) or codigo == CBO_DOMESTICO[0]:
            raise SystemExit(f"cbo.tsv: código inválido {codigo}")
        linhas.append([texto(codigo), texto(descricao)])
    return insercoes("SFGTBT05_OCUPACAO_NIVEL_4", ["CO_CBO", "DE_OCUPACAO"], linhas)


def saque():
    return insercoes("SFGTBT06_MOTIVO_SAQUE", ["CO_SAQUE", "DE_SAQUE"],
                     [[texto(c), texto(d)] for c, d in ler_tsv("saque.tsv", 2)])


def movimentacao():
    return insercoes("SFGTBT07_TIPO_MOVIMENTACAO", ["CO_MOVIMENTACAO", "DE_MOVIMENTACAO"],
                     [[texto(c), texto(d)] for c, d in ler_tsv("movimentacao.tsv", 2)])


def uf():
    return insercoes("SFGTBT08_UNIDADE_FEDERACAO", ["SG_UF", "NO_UNIDADE_FEDERACAO"],
                     [[texto(c), texto(d)] for c, d in ler_tsv("uf.tsv", 2)])


def grau_instrucao():
    return insercoes("SFGTBT09_TIPO_GRAU_INSTRUCAO", ["NU_GRAU_INSTRUCAO", "DE_GRAU_INSTRUCAO"],
                     [[str(int(c)), texto(d)] for c, d in ler_tsv("grau_instrucao.tsv", 2)])


def tipo_arquivo():
    return insercoes("SFGTBT12_TIPO_ARQUIVO", ["NU_ARQUIVO", "DE_ARQUIVO"],
                     [[str(int(c)), texto(d)] for c, d in ler_tsv("tipo_arquivo.tsv", 2)])


def mensagens():
    linhas = []
    for codigo, descricao in ler_tsv("mensagens.tsv", 2):
        if not re.fullmatch(r"\d{4}", codigo):
            raise SystemExit(f"mensagens.tsv: código inválido {codigo}")
        linhas.append([str(int(codigo)), texto(descricao)])
    return insercoes("SFGTBT13_MENSAGEM_SISTEMA", ["NU_MENSAGEM", "DE_MENSAGEM"], linhas)


def situacao_conta_empresa():
    return insercoes("SFGTBT19_TPO_STCO_CONTA_EMPRESA",
                     ["NU_SITUACAO_CONTA_EMPRESA", "DE_SITUACAO_CONTA_EMPRESA"],
                     [[str(int(c)), texto(d)] for c, d in ler_tsv("situacao_conta_empresa.tsv", 2)])


def saque_movimentacao_categoria():
    saques = {c for c, _ in ler_tsv("saque.tsv", 2)}
    movimentos = {c for c, _ in ler_tsv("movimentacao.tsv", 2)}
    cats = {int(c) for c, _, _ in ler_tsv("categorias.tsv", 3)}
    linhas = []
    for s, m, c in ler_tsv("saque_movimentacao_categoria.tsv", 3, colunas_chave=3):
        if s not in saques or m not in movimentos or int(c) not in cats:
            raise SystemExit(f"saque_movimentacao_categoria.tsv: combinação com código inexistente {s} {m} {c}")
        linhas.append([texto(s), texto(m), str(int(c))])
    return insercoes("SFGTBT23_SAQUE_MVMNO_CATEGORIA", ["CO_SAQUE", "CO_MOVIMENTACAO", "NU_CATEGORIA"], linhas)


# ----------------------------------------------------------------------------- deposit rates

# The table holds the monthly deposit rate of each category from the competence it starts in.
# It feeds the deposit of the balance complements and the minimum-pay checks, which only know
# the rates 8 and 2; the rescission calculation has its own formulas for the contribution.
# That is why the 0.5 % social contribution of LC 110/2001 (competences 01/2002 to 12/2006) is
# not added here: it is not a deposit, and 8.5 would both overstate the complement deposit and
# silence the minimum-pay check for those competences.
#   1 employee ................ 8 % since the fund began (Lei 5.107/66, competence 01/1967)
#   2 casual worker ........... 8 % since the 1988 Constitution (competence 10/1988)
#   3 outside RGPS, with FGTS . 8 % since the fund began
#   4 fixed-term (Lei 9.601/98) 2 % for the 60 months from 01/1998, 8 % again from 02/2003
#   5 non-employee director ... 8 % since Lei 6.919/81 (competence 06/1981)
#   6 domestic employee ....... 8 % since the optional regime (competence 03/2000) and the
#                               compulsory one of LC 150/2015 (competence 10/2015)
#   7 apprentice .............. 8 % until the Lei 10.097/2000 took effect, 2 % from 12/2000
# The minimum amounts are sanity floors, not the minimum wage: part-time and hourly contracts,
# apprentices and the proportional pay of the rescission month legitimately fall below the
# monthly minimum wage, so that floor would reject correct data. Below R$ 1,00 a pay is a typing
# mistake (cents typed as reais). The law sets no minimum balance for the rescission fine, so
# the minimum balance only refuses a fine base of less than one cent.
REMUNERACAO_MINIMA = "1.00"
SALDO_MINIMO = "0.01"
ALIQUOTAS = [
    (1, 1967, 1, 8),
    (2, 1988, 10, 8),
    (3, 1967, 1, 8),
    (4, 1998, 1, 2),
    (4, 2003, 2, 8),
    (5, 1981, 6, 8),
    (6, 2000, 3, 8),
    (6, 2015, 10, 8),
    (7, 1967, 1, 8),
    (7, 2000, 12, 2),
]


def aliquotas():
    linhas = [[str(c), str(a), str(m), str(p), REMUNERACAO_MINIMA, SALDO_MINIMO] for c, a, m, p in ALIQUOTAS]
    return insercoes("SFGTBT14_ALIQUOTA_CALCULO_DPSTO",
                     ["NU_CATEGORIA", "AA_COMPETENCIA_ALIQUOTA", "MM_COMPETENCIA_ALIQUOTA", "PC_ALIQUOTA",
                      "VR_REMUNERACAO_MINIMA", "VR_SALDO_RESCISORIO_MINIMO"], linhas)


# ----------------------------------------------------------------------------- business days


def pascoa(ano):
    """Easter Sunday of the Gregorian calendar (the anonymous Gregorian algorithm)."""
    a = ano % 19
    b, c = divmod(ano, 100)
    d, e = divmod(b, 4)
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = divmod(c, 4)
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    mes, dia = divmod(h + l - 7 * m + 114, 31)
    return datetime.date(ano, mes, dia + 1)


def feriados(ano):
    """National holidays and the Easter-based days on which the banks close."""
    fixos = [(1, 1), (4, 21), (5, 1), (9, 7), (11, 2), (11, 15), (12, 25)]
    if ano >= 1980:  # Lei 6.802/80
        fixos.append((10, 12))
    if ano >= 2024:  # Lei 14.759/23
        fixos.append((11, 20))
    dias = {datetime.date(ano, m, d) for m, d in fixos}
    p = pascoa(ano)
    for deslocamento in (-48, -47, -2, 60):  # Carnival Monday and Tuesday, Good Friday, Corpus Christi
        dias.add(p + datetime.timedelta(days=deslocamento))
    return dias


def dias_uteis(primeiro=PRIMEIRO_ANO_CALENDARIO, ultimo=ULTIMO_ANO_CALENDARIO):
    dia = datetime.date(primeiro, 1, 1)
    fim = datetime.date(ultimo, 12, 31)
    fechados = set()
    for ano in range(primeiro, ultimo + 1):
        fechados |= feriados(ano)
    while dia <= fim:
        if dia.weekday() < 5 and dia not in fechados:
            yield dia
        dia += datetime.timedelta(days=1)


def dia_util():
    return insercoes("SFGTBT15_DIA_UTIL", ["DT_UTIL"], [[texto(d.isoformat())] for d in dias_uteis()])


# ----------------------------------------------------------------------------- output

ARQUIVOS = [
    ("01_fpas.sql", fpas),
    ("02_tipo_opcao_simples.sql", simples),
    ("03_atividade_cnae.sql", cnae),
    ("04_categoria_empregado.sql", categorias),
    ("05_ocupacao_cbo.sql", cbo),
    ("06_motivo_saque.sql", saque),
    ("07_tipo_movimentacao.sql", movimentacao),
    ("08_unidade_federacao.sql", uf),
    ("09_grau_instrucao.sql", grau_instrucao),
    ("12_tipo_arquivo.sql", tipo_arquivo),
    ("13_mensagem_sistema.sql", mensagens),
    ("14_aliquota_deposito.sql", aliquotas),
    ("15_dia_util.sql", dia_util),
    ("19_situacao_conta_empresa.sql", situacao_conta_empresa),
    ("23_saque_movimentacao_categoria.sql", saque_movimentacao_categoria),
]


def conteudo(gerador):
    return "\n".join(gerador()) + "\n"


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--verificar", action="store_true",
                            help="não escreve; falha quando algum arquivo gerado está desatualizado")
    opcoes = argumentos.parse_args()
    desatualizados = []
    for nome, gerador in ARQUIVOS:
        caminho = DESTINO / nome
        novo = conteudo(gerador)
        if opcoes.verificar:
            if not caminho.exists() or caminho.read_text(encoding="utf-8") != novo:
                desatualizados.append(nome)
            continue
        caminho.write_text(novo, encoding="utf-8")
        print(f"{nome}: {novo.count(chr(10))} linhas")
    if desatualizados:
        print("desatualizados: " + ", ".join(desatualizados), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
