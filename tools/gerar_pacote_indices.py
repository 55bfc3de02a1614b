#!/usr/bin/env python3
"""Writes a SAMPLE index package (IND_TORV.ZIP) with SYNTHETIC indices, for tests and
demonstrations only. The values are plausible in size (TR taken as zero, the account's 3 % a year,
interest of 0.5 % a month and the late fines of 5 % and 10 %) but are NOT the indices the bank
publishes: a real collection must always use the bank's own package.

The package holds the four data files (one INSERT per line for its table) and their ".001"
check files, whose number is computed from each data entry's stored modification time, as the
import checks it.

    python3 tools/gerar_pacote_indices.py --edital 2025-06 --saida /tmp/IND_TORV.ZIP
"""

import argparse
import datetime
import pathlib
import sys
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gerar_referencia import dias_uteis  # noqa: E402  (same calendar as the delivered database)

AVISO = "INDICES SINTETICOS - SOMENTE PARA TESTES E DEMONSTRACOES - NAO USAR EM RECOLHIMENTO REAL"

JAM_MENSAL = 0.002466      # TR zero plus 3 % a year, as a monthly coefficient
JAM_MENSAL_6 = 0.004868    # 6 % a year, the progressive rate of the oldest options
JUROS_MORA = 0.005         # 0.5 % a month or fraction
DEPOSITO = 0.08
MULTA_RESCISORIA = 0.5     # fine (0.4) plus its contribution (0.1), which the formulas split


def numero_verificacao(momento):
    """Check number of a data file from its modification time (day, month, 2-digit year, hour, minute)."""
    d = [int(c) for c in momento.strftime("%d%m%y")]
    p = [int(c) for c in momento.strftime("%H%M")]
    a = d[0] * d[2] * d[3] + 2 ** d[1] * 3 ** d[4] * 5 ** d[5]
    b = p[3] + 2 ** p[2] * 3 ** p[1] * 5 ** p[2]
    return a + b


assert numero_verificacao(datetime.datetime(2009, 12, 25, 14, 30)) == 62581004


def meses_entre(a, b):
    return (a.year - b.year) * 12 + a.month - b.month


def mes_seguinte(data):
    return (data.replace(day=28) + datetime.timedelta(days=4)).replace(day=1)


def fator_atraso(dias):
    """Interest of 0.5 % per month or fraction, plus 5 % in the month due and 10 % after it."""
    meses = max(1, -(-dias // 30))
    multa = 0.05 if dias <= 30 else 0.10
    return 1 + JUROS_MORA * meses + multa


def data(d):
    return "'" + d.isoformat() + "'"


def numero(x):
    return f"{x:.9f}"


def janela(edital):
    """Payment dates the package covers: business days from day 10 of the edict month to day 9 of the next."""
    inicio = edital.replace(day=10)
    fim = mes_seguinte(edital).replace(day=9)
    return [d for d in dias_uteis(inicio.year, fim.year) if inicio <= d <= fim]


def linhas_dia_util():
    return [f"INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ({data(d)});" for d in dias_uteis()]


def linhas_guia(edital):
    pagamentos = janela(edital)
    inicio = (edital - datetime.timedelta(days=180)).replace(day=1)
    vencimentos = [d for d in dias_uteis(inicio.year, pagamentos[-1].year) if inicio <= d <= pagamentos[-1]]
    linhas = []
    for v in vencimentos:
        for p in pagamentos:
            if p <= v:
                continue
            f = fator_atraso((p - v).days)
            linhas.append(
                "INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES "
                f"({data(edital)}, {data(v)}, {data(p)}, {numero(DEPOSITO * f)}, {numero(MULTA_RESCISORIA * f)});")
    return linhas


def linhas_simplificado(edital):
    colunas = ["DT_EDITAL_SIMPLIFICADO", "DT_COMPETENCIA_SIMPLIFICADO",
               "IN_JAM_OPCAO_67", "IN_JAM_OPCAO_68", "IN_JAM_OPCAO_69", "IN_JAM_OPCAO_70",
               "IN_JAM_OPCAO_ATE_0971", "IN_JAM_OPCAO_MAIOR_0971",
               "IN_SIMPLIFICADO_1_OPCAO_67", "IN_SIMPLIFICADO_1_OPCAO_68", "IN_SIMPLIFICADO_1_OPCAO_69",
               "IN_SIMPLIFICADO_1_OPCAO_70", "IN_SIMPLIFICADO_2_OPCAO_67", "IN_SIMPLIFICADO_2_OPCAO_68",
               "IN_SIMPLIFICADO_2_OPCAO_69", "IN_SIMPLIFICADO_2_OPCAO_70", "IN_SMPLO_1_OPCAO_ATE_0971",
               "IN_SMPLO_2_OPCAO_ATE_0971", "IN_SMPLO_1_OPCAO_MAIOR_0971", "IN_SMPLO_2_OPCAO_MAIOR_0971"]
    cabeca = f"INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO ({', '.join(colunas)}) VALUES ("
    linhas = []
    competencia = datetime.date(1967, 1, 1)
    while competencia < edital:
        n = meses_entre(edital, competencia)
        antigo = (1 + JAM_MENSAL_6) ** n - 1
        atual = (1 + JAM_MENSAL) ** n - 1
        mora = 1 + JUROS_MORA * n + 0.10
        s1, s2 = mora * (1 + antigo), mora * (1 + atual)
        valores = [antigo] * 5 + [atual] + [s1] * 4 + [s2] * 4 + [s1, s2, s2, s2]
        linhas.append(cabeca + ", ".join([data(edital), data(competencia)] + [numero(v) for v in valores]) + ");")
        competencia = mes_seguinte(competencia)
    return linhas


def linhas_prorata(edital):
    linhas = []
    for p in janela(edital):
        linhas.append(
            "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
            f"IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ({data(edital)}, {data(p)}, "
            f"{numero(DEPOSITO * (1 + JUROS_MORA + 0.05))}, {numero(DEPOSITO * (1 + 2 * JUROS_MORA + 0.10))}, "
            f"{numero(DEPOSITO * 1.10)});")
    return linhas


def gravar(saida, edital, momento):
    arquivos = [
        ("DIAUTIL", linhas_dia_util()),
        ("GUIARESCISORIA", linhas_guia(edital)),
        ("SIMPLIFICADO", linhas_simplificado(edital)),
        ("PRORATA", linhas_prorata(edital)),
    ]
    # Zip entry times have a two-second resolution; the check number uses only the minutes.
    carimbo = momento.timetuple()[:6]
    with zipfile.ZipFile(saida, "w", zipfile.ZIP_DEFLATED) as pacote:
        pacote.comment = AVISO.encode("ascii")
        for nome, linhas in arquivos:
            dados = zipfile.ZipInfo(nome, date_time=carimbo)
            dados.compress_type = zipfile.ZIP_DEFLATED
            pacote.writestr(dados, "\r\n".join(linhas) + "\r\n")
            verificacao = zipfile.ZipInfo(nome + ".001", date_time=carimbo)
            verificacao.compress_type = zipfile.ZIP_DEFLATED
            pacote.writestr(verificacao, f"{numero_verificacao(momento):013d}\r\n")
    return {nome: len(linhas) for nome, linhas in arquivos}


def main():
    argumentos = argparse.ArgumentParser(
        description="Gera um pacote de índices de EXEMPLO com índices SINTÉTICOS (somente testes e demonstrações).")
    argumentos.add_argument("--edital", default=datetime.date.today().strftime("%Y-%m"),
                            help="mês do edital, AAAA-MM (padrão: o mês atual)")
    argumentos.add_argument("--saida", default="IND_TORV.ZIP", help="arquivo a gerar (padrão: IND_TORV.ZIP)")
    argumentos.add_argument("--momento", default="2025-01-02T08:30",
                            help="data e hora gravadas nas entradas, AAAA-MM-DDTHH:MM (fixa, para um pacote reprodutível)")
    opcoes = argumentos.parse_args()
    edital = datetime.datetime.strptime(opcoes.edital, "%Y-%m").date()
    momento = datetime.datetime.strptime(opcoes.momento, "%Y-%m-%dT%H:%M")
    contagem = gravar(opcoes.saida, edital, momento)
    print(AVISO)
    for nome, quantidade in contagem.items():
        print(f"{nome}: {quantidade} linhas")
    return 0


if __name__ == "__main__":
    sys.exit(main())
