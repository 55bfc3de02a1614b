#!/usr/bin/env python3
"""Mata o torvcli com SIGKILL em muitos pontos de cada operação que grava e confere o que ficou.

Para cada operação, uma pasta do programa com o estado de antes é preparada uma vez; a operação
roda inteira três vezes (o estado de depois, a duração e, na terceira, sob o strace, quantas chamadas
de gravação faz: pwrite64 e write, fdatasync e fsync, rename e link). Em cada ponto de morte, numa
cópia da pasta de antes, a operação é iniciada e morta: uns poucos pontos espalhados pela duração e
os demais nas chamadas, onde a gravação acontece. Nas chamadas, o strace entrega SIGKILL ao entrar na
n-ésima chamada de um tipo (-e inject=pwrite64:signal=KILL:when=N): a primeira e as três últimas de
cada tipo (a confirmação, o nome final, o fim) e as demais espalhadas pelas numerosas, com uma
variação de semente fixa. Depois de cada morte:

  * a base abre sem reparo: gfix -v -full -n (validação sem consertar) não acha erro (veja
    validar_base para o que ela acha e não é dano);
  * o despejo de todas as tabelas (linhas ordenadas) é o que a operação promete:
      folha, retorno, restauração   exatamente o de antes ou o de depois;
      fechamento                    o recolhimento aberto sem linha do arquivo, ou fechado com o
                                    arquivo registrado (o envelope presente e íntegro, ou gravado
                                    de novo das linhas registradas com `torvcli arquivos salvar`);
      carga de saldo                um prefixo de vínculos inteiros, na ordem do arquivo, que a
                                    mesma carga, repetida, completa exatamente no de depois;
      cópia de segurança, guias em PDF  a base intacta;
  * nenhum arquivo parcial tem nome de usuário: na pasta de saída, o arquivo com o nome escolhido
    está completo (envelope que confere, zip legível com todas as tabelas, PDF que termina em
    %%EOF) e o resto só existe com nome provisório (o nome escolhido seguido de ".", ou oculto).

O que muda de uma execução para outra sem ser dado do usuário é trocado por marcadores antes de
comparar: o caminho da pasta do programa (cada execução tem a sua); na carga de saldo, a data e
hora da carga no registro da solicitação (SFGTBG13.DT_GERACAO_ARQUIVO); no fechamento, o
identificador de 30 dígitos do arquivo, o código de barras de cada guia (o número da guia vem do
momento em que foi gerada), a hora da gravação no cabeçalho e os dígitos dos blocos do código de
barras nas linhas registradas, e as inconsistências do fechamento (refeitas a cada fechamento, fora
da sua transação). Três execuções inteiras têm de dar o mesmo estado, o que confere os marcadores.

E as mortes têm de ter caído na janela de gravação (entre a primeira gravação na base e a
confirmação, e entre a confirmação e o nome final do arquivo selado): na folha, no retorno e na
restauração, ao menos uma execução morta termina antes e uma depois; no fechamento, ao menos uma
termina fechada com o arquivo registrado; na carga de saldo, ao menos uma deixa um prefixo estrito.
A cópia de segurança e as guias em PDF só leem a base: o resumo diz que não têm essa janela.

Uso: tests/crash/consistencia_queda.py [--build build/test] [--pontos N] [--so OPERACAO]...
Sai com 0 quando nenhum ponto falhou; uma linha de resumo por operação.
"""

import argparse
import os
import pathlib
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

RAIZ = pathlib.Path(__file__).resolve().parents[2]
USUARIO, SENHA = "SYSDBA", "pavonkey"  # os do programa (TORV_USUARIO/TORV_SENHA ausentes)
PAGAMENTO = "16/06/2025"  # dentro da vigência do pacote de índices de exemplo
TIPOS_TEXTO = (14, 37)  # CHAR, VARCHAR no catálogo


class Falha(Exception):
    pass


# ------------------------------------------------------------------------------ base de dados


def isql(banco, sql):
    r = subprocess.run(["isql-fb", "-q", "-user", USUARIO, "-password", SENHA, "-ch", "UTF8", str(banco)],
                       input=sql.encode(), capture_output=True, timeout=300)
    if r.returncode != 0 or r.stderr.strip():
        raise Falha("isql: " + r.stderr.decode(errors="replace").strip())
    return r.stdout.decode("utf-8", errors="replace")


CATALOGO = """SET HEADING OFF;
SELECT '#' || TRIM(R.RDB$RELATION_NAME) || '|' || TRIM(RF.RDB$FIELD_NAME) || '|' || F.RDB$FIELD_TYPE
FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME
JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL
ORDER BY R.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION;
"""


class Despejo:
    """Todas as tabelas do usuário: por tabela, os nomes das colunas e as linhas ordenadas, cada valor
    como texto ("~" para nulo)."""

    def __init__(self, colunas, linhas):
        self.colunas = colunas  # tabela -> [coluna]
        self.linhas = linhas  # tabela -> sorted [tuple]

    @staticmethod
    def ler(banco, trocas=()):
        colunas, tipos = {}, {}
        for linha in isql(banco, CATALOGO).splitlines():
            linha = linha.strip()
            if linha.startswith("#"):
                tabela, coluna, tipo = linha[1:].split("|")
                colunas.setdefault(tabela, []).append(coluna)
                tipos.setdefault(tabela, []).append(int(tipo))
        sql = ["SET HEADING OFF;"]
        for tabela, nomes in colunas.items():
            valores = [f"COALESCE('=' || {c}, '~')" if t in TIPOS_TEXTO
                       else f"COALESCE('=' || CAST({c} AS VARCHAR(60)), '~')" for c, t in zip(nomes, tipos[tabela])]
            sql.append(f"SELECT '{tabela}|' || " + " || '|' || ".join(valores) + f" FROM {tabela};")
        linhas = {t: [] for t in colunas}
        for texto in isql(banco, "\n".join(sql)).splitlines():
            texto = texto.rstrip()
            if not texto:
                continue
            for de, para in trocas:
                texto = texto.replace(de, para)
            tabela, *valores = texto.split("|")
            linhas[tabela].append(tuple(v[1:] if v.startswith("=") else None for v in valores))
        return Despejo(colunas, {t: sorted(v, key=lambda r: [x or "" for x in r]) for t, v in linhas.items()})

    def trocado(self, trocas):
        """O mesmo despejo com cada texto das trocas substituído em todos os valores."""
        def trocar(valor):
            for de, para in trocas:
                valor = valor.replace(de, para)
            return valor
        linhas = {t: sorted((tuple(trocar(v) if v else v for v in r) for r in rs), key=lambda r: [x or "" for x in r])
                  for t, rs in self.linhas.items()}
        return Despejo(self.colunas, linhas)

    def diferencas(self, outro):
        """As tabelas que diferem, com quantas linhas só de um lado e só do outro."""
        saida = []
        for tabela in sorted(set(self.linhas) | set(outro.linhas)):
            a, b = set(self.linhas.get(tabela, [])), set(outro.linhas.get(tabela, []))
            if a != b:
                saida.append(f"{tabela} -{len(a - b)} +{len(b - a)}")
        return ", ".join(saida)

    def __eq__(self, outro):
        return self.linhas == outro.linhas

    def identificadores(self):
        return {r[0] for r in self.linhas.get("SFGTBG13_ARQUIVO", [])}


def gfix(banco, *opcoes):
    r = subprocess.run(["gfix", *opcoes, "-user", USUARIO, "-password", SENHA, str(banco)], capture_output=True,
                       timeout=300)
    return r.returncode, (r.stdout + r.stderr).decode(errors="replace").strip()


def contar_validacao(texto):
    """Os erros e os avisos do resumo da validação, por classe ("index page errors": 4)."""
    contagem = {}
    for linha in texto.splitlines():
        linha = linha.strip()
        if not linha or linha == "Summary of validation errors":
            continue
        nome, _, numero = linha.partition(":")
        if not (nome.startswith("Number of") and numero.strip().isdigit()):
            raise Falha("gfix -v -full -n: " + texto)
        contagem[nome.strip()[len("Number of "):]] = int(numero)
    return contagem


def validar_base(banco):
    """A base abre sem reparo: a validação completa, sem consertar (gfix -v -full -n), não acha
    erro. O que ela acha depois de uma morte e não é dano:
      * avisos: páginas alocadas e ainda não ligadas quando o processo morreu (órfãs), indicações
        de página varrida ou cheia que não batem com a página;
      * erros das versões de registro da transação que morreu com o processo: o registro gravado
        e a entrada do índice ainda não ("missing entries"), a página de dados gravada e a de
        ponteiros ainda não ("not in PP"), na ordem de gravação cuidadosa do motor. Nenhuma leitura
        vê essas versões (o despejo, conferido depois, o mostra) e a coleta de lixo do motor
        (gfix -sweep, que não conserta nada: só tira versões mortas, como o motor faz sozinho ao
        ler) as tira. Aceitos só quando a validação repetida depois da coleta não acha erro.
    Devolve o que houve, para o resumo ("" quando nada)."""
    codigo, texto = gfix(banco, "-v", "-full", "-n")
    erros = [k for k in contar_validacao(texto) if not k.endswith("warnings")]
    if codigo != 0 and not erros:
        raise Falha(f"gfix -v -full -n: saída {codigo} {texto}")
    if not erros:
        return "com avisos do gfix" if texto else ""
    gfix(banco, "-sweep")
    _, depois = gfix(banco, "-v", "-full", "-n")
    if any(not k.endswith("warnings") for k in contar_validacao(depois)):
        raise Falha("gfix -v -full -n, também depois da coleta de lixo: " + depois)
    return "com erros da transação morta (" + ", ".join(sorted(erros)) + ")"


# ------------------------------------------------------------------------------ pastas do programa


def ambiente_qt():
    return dict(os.environ, QT_QPA_PLATFORM="offscreen")


class Ambiente:
    def __init__(self, build, trabalho):
        self.build = build
        self.torvcli = build / "programa" / "torvcli"
        self.trabalho = trabalho

    def copiar(self, origem, destino):
        """Uma cópia da pasta do programa: a base e os dados copiados, os binários ligados."""
        def copiar_arquivo(de, para):
            if pathlib.Path(de).name in ("torvcli", "torv", "libzevselo.so"):
                os.link(de, para)
            else:
                shutil.copy2(de, para)
        shutil.copytree(origem, destino, copy_function=copiar_arquivo)
        return destino

    def comando(self, pasta, *argumentos):
        return [str(self.torvcli), "--pasta", str(pasta), *map(str, argumentos)]

    def rodar(self, pasta, *argumentos, esperado=0):
        r = subprocess.run(self.comando(pasta, *argumentos), capture_output=True, timeout=600, env=ambiente_qt())
        if esperado is not None and r.returncode != esperado:
            raise Falha(f"torvcli {' '.join(map(str, argumentos))}: saída {r.returncode}\n"
                        + r.stdout.decode(errors="replace") + r.stderr.decode(errors="replace"))
        return r

    def ferramenta(self, nome, *argumentos):
        subprocess.run([sys.executable, str(RAIZ / "tools" / nome), *map(str, argumentos)], check=True,
                       stdout=subprocess.DEVNULL, timeout=300)


def arquivos_da_pasta(pasta):
    return sorted(p.name for p in pathlib.Path(pasta).iterdir()) if pathlib.Path(pasta).is_dir() else []


# ------------------------------------------------------------------------------ conferências de arquivos


def envelope_integro(amb, pasta, arquivo):
    return amb.rodar(pasta, "envelope", "verificar", arquivo, esperado=None).returncode == 0


def zip_integro(arquivo, nomes):
    try:
        with zipfile.ZipFile(arquivo) as z:
            return set(nomes) <= set(z.namelist())
    except (zipfile.BadZipFile, OSError):
        return False


def pdf_integro(arquivo):
    dados = pathlib.Path(arquivo).read_bytes()
    return dados.startswith(b"%PDF") and dados.rstrip().endswith(b"%%EOF")


def conferir_saida(saida, final, integro):
    """Na pasta de saída, o nome escolhido só com o arquivo completo; o resto com nome provisório."""
    problemas = []
    for nome in arquivos_da_pasta(saida):
        caminho = pathlib.Path(saida) / nome
        if nome == final:
            if not integro(caminho):
                problemas.append(f"{nome} incompleto com o nome escolhido")
        elif not (nome.startswith(final + ".") or nome.startswith(".")):
            problemas.append(f"{nome} com nome de usuário na pasta de saída")
    return problemas


# ------------------------------------------------------------------------------ operações


class Operacao:
    nome = ""
    pontos = 10  # kill points spread over the calls, besides the first and last ones of each kind
    pontos_no_tempo = 2
    saida_final = None  # o arquivo que a operação grava na pasta "saida" da pasta do programa
    muda_base = True

    def __init__(self, amb):
        self.amb = amb
        self.contagem = {}

    def preparar(self, base):
        """Leva a pasta base ao estado de antes e grava as entradas da operação."""

    def argumentos(self, pasta):
        raise NotImplementedError

    def trocas(self, pasta):
        return [(str(pasta), "<PASTA>")]

    # Columns holding the moment the operation ran, by table: masked before comparing.
    momentos = {}

    def despejar(self, pasta):
        despejo = Despejo.ler(pasta / "BD" / "TORV.FDB", self.trocas(pasta))
        for tabela, colunas in self.momentos.items():
            indices = [despejo.colunas[tabela].index(c) for c in colunas]
            despejo.linhas[tabela] = sorted(
                (tuple("<MOMENTO>" if i in indices and v else v for i, v in enumerate(r))
                 for r in despejo.linhas[tabela]), key=lambda r: [x or "" for x in r])
        return despejo

    def integro(self, pasta, caminho):
        return True

    def referencia(self, pasta):
        """O estado de depois, da execução inteira."""
        self.depois = self.despejar(pasta)

    def classificar(self, pasta, despejo):
        """'antes', 'depois' ou outro desfecho aceito; Falha quando a promessa não vale."""
        if despejo == self.antes:
            return "antes"
        if despejo == self.depois:
            return "depois"
        raise Falha("nem antes nem depois: " + self.antes.diferencas(despejo) + " | depois: "
                    + self.depois.diferencas(despejo))

    def conferir_arquivos(self, pasta, desfecho):
        if not self.saida_final:
            return []
        return conferir_saida(pasta / "saida", self.saida_final, lambda c: self.integro(pasta, c))

    def resumo(self):
        return ", ".join(f"{k} {v}" for k, v in sorted(self.contagem.items()))

    def janela(self, mortos):
        """Se as mortes (desfecho -> onde, só das execuções mortas) caíram na janela de gravação:
        o texto para o resumo, que começa com "não" quando ela não foi atingida."""
        faltam = [d for d in ("antes", "depois") if d not in mortos]
        if faltam:
            return "não atingida: nenhuma execução morta terminou " + " nem ".join(faltam)
        return f"atingida: morta antes (a última {mortos['antes'][-1]}) e depois (a primeira {mortos['depois'][0]})"


class ImportacaoFolha(Operacao):
    nome = "folha importar"

    def preparar(self, base):
        self.amb.ferramenta("gerar_folha.py", "--empresas", 12, "--vinculos", 50, "--semente", 11,
                            "--saida", self.amb.trabalho / "TORV.RE")

    def argumentos(self, pasta):
        return ["folha", "importar", self.amb.trabalho / "TORV.RE"]


def importar_folha(amb, base, empresas, vinculos, semente):
    folha = amb.trabalho / f"folha-{empresas}-{vinculos}-{semente}.RE"
    amb.ferramenta("gerar_folha.py", "--empresas", empresas, "--vinculos", vinculos, "--semente", semente,
                   "--saida", folha)
    amb.rodar(base, "folha", "importar", folha)
    return folha


def abrir_e_marcar(amb, base):
    """Abre o recolhimento e marca todos os vínculos; os que a marcação recusa (trabalhador repetido
    na empresa, dissídio depois do pagamento) ficam de fora."""
    amb.rodar(base, "movimento", "abrir", PAGAMENTO)
    amb.rodar(base, "movimento", "marcar", "--todos", "--confirmar", esperado=None)


def fechar_recolhimento(amb, base, semente, guia):
    """Um cadastro importado com o recolhimento fechado e o arquivo selado em guia."""
    importar_folha(amb, base, 12, 50, semente)
    abrir_e_marcar(amb, base)
    amb.rodar(base, "movimento", "fechar", "--saida", guia)


class CargaSaldo(Operacao):
    """Cada vínculo é gravado na sua transação: o que fica é um prefixo de vínculos inteiros."""
    nome = "saldos carregar"
    # The request's row records when its answer was loaded.
    momentos = {"SFGTBG13_ARQUIVO": ["DT_GERACAO_ARQUIVO"]}
    CHAVE = ("NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO")

    def preparar(self, base):
        folha = importar_folha(self.amb, base, 4, 25, 12)
        empresas = [linha[3:17] for linha in folha.read_text(encoding="cp1252").splitlines() if linha.startswith("10")]
        pedido = self.amb.trabalho / "SOLICITACAO.KDF"
        opcoes = [x for e in empresas for x in ("--empresa", e)]
        self.amb.rodar(base, "saldos", "solicitar", "--saida", pedido, *opcoes)
        self.amb.rodar(base, "envelope", "abrir", pedido, "SolicitacaoIS.KD", self.amb.trabalho)
        self.arquivo = self.amb.trabalho / "SALDO.KD"
        self.amb.ferramenta("gerar_saldo_banco.py", "--solicitacao", self.amb.trabalho / "SolicitacaoIS.KD",
                            "--saida", self.arquivo)
        # The bonds in the order of the file's accounts (record 2).
        self.ordem = []
        for linha in self.arquivo.read_text(encoding="cp1252").splitlines():
            if linha.startswith("2"):
                adm = linha[66:74]
                chave = (str(int(linha[89])), str(int(linha[90:104])), str(int(linha[104:115])),
                         str(int(linha[87:89])), f"{adm[4:8]}-{adm[2:4]}-{adm[0:2]}")
                if chave not in self.ordem:
                    self.ordem.append(chave)

    def argumentos(self, pasta):
        return ["saldos", "carregar", self.arquivo]

    def por_vinculo(self, despejo):
        """As linhas de cada vínculo (tabelas com a chave do vínculo) e as demais."""
        vinculos, outras = {}, set()
        for tabela, linhas in despejo.linhas.items():
            colunas = despejo.colunas[tabela]
            indices = [colunas.index(c) for c in self.CHAVE] if set(self.CHAVE) <= set(colunas) else None
            for linha in linhas:
                if indices is None:
                    outras.add((tabela, linha))
                else:
                    vinculos.setdefault(tuple(linha[i] for i in indices), set()).add((tabela, linha))
        return vinculos, outras

    def classificar(self, pasta, despejo):
        antes, outras_antes = self.por_vinculo(self.antes)
        depois, outras_depois = self.por_vinculo(self.depois)
        agora, outras_agora = self.por_vinculo(despejo)
        if set(agora) - set(antes) - set(depois):
            raise Falha("vínculos que não existiam")
        feitos = []
        for chave in self.ordem:
            a, d, k = antes.get(chave, set()), depois.get(chave, set()), agora.get(chave, set())
            if k == d and a != d:
                feitos.append(True)
            elif k == a:
                feitos.append(a == d)  # unchanged bonds do not break the prefix
            else:
                raise Falha(f"vínculo {chave} pela metade")
        for chave in set(antes) | set(depois) | set(agora):
            if chave not in self.ordem and agora.get(chave, set()) != antes.get(chave, set()):
                raise Falha(f"vínculo {chave} fora do arquivo mudou")
        prefixo = feitos.index(False) if False in feitos else len(feitos)
        if any(feitos[prefixo:]):
            raise Falha(f"vínculos gravados fora da ordem do arquivo depois do {prefixo}º")
        if outras_agora not in (outras_antes, outras_depois):
            raise Falha("linhas sem vínculo nem de antes nem de depois: " + self.antes.diferencas(despejo))
        # Loading the same file again completes it.
        self.amb.rodar(pasta, *self.argumentos(pasta))
        refeito = self.despejar(pasta)
        if refeito != self.depois:
            raise Falha("a carga repetida não completa: " + self.depois.diferencas(refeito))
        total = sum(1 for a in self.ordem if antes.get(a, set()) != depois.get(a, set()))
        return "depois" if prefixo == len(feitos) else f"prefixo {sum(feitos[:prefixo])}/{total}"

    def janela(self, mortos):
        interiores = [d for d in mortos if d.startswith("prefixo ") and not d.startswith("prefixo 0/")]
        if not interiores:
            return "não atingida: nenhuma execução morta deixou um prefixo estrito (" + ", ".join(mortos) + ")"
        return f"atingida: {sum(len(mortos[d]) for d in interiores)} mortas com um prefixo estrito"

    def resumo(self):
        prefixos = sorted(int(k.split()[1].split("/")[0]) for k in self.contagem if k.startswith("prefixo"))
        outros = {k: v for k, v in self.contagem.items() if not k.startswith("prefixo")}
        partes = [f"{k} {v}" for k, v in sorted(outros.items())]
        if prefixos:
            partes.append(f"prefixos {len(prefixos)} (de {prefixos[0]} a {prefixos[-1]} vínculos)")
        return ", ".join(partes)


class Fechamento(Operacao):
    nome = "movimento fechar"
    saida_final = "GuiaTORV.KDF"

    def preparar(self, base):
        importar_folha(self.amb, base, 12, 50, 13)
        abrir_e_marcar(self.amb, base)
        (base / "saida").mkdir()
        self.ids_antes = Despejo.ler(base / "BD" / "TORV.FDB").identificadores()

    def argumentos(self, pasta):
        return ["movimento", "fechar", "--saida", pasta / "saida" / self.saida_final]

    def despejar(self, pasta):
        cru = super().despejar(pasta)
        novos = cru.identificadores() - self.ids_antes
        if len(novos) > 1:
            raise Falha("mais de um arquivo registrado: " + ", ".join(novos))
        self.novo = next(iter(novos), None)
        if not self.novo:
            return self.sem_achados(cru)
        cru = self.sem_momento(cru).trocado([(self.novo, "<IDENTIFICADOR>")])
        # Each guide's number is made of the moment it was generated: its barcode, in the digitable
        # form (48 digits) and in the bar form (44), named by the employer instead.
        trocas = []
        colunas = cru.colunas["SFGTBG08_GUIA_TOTALIZADORA"]
        barras, arquivo, inscricao = (colunas.index(c) for c in ("CO_BARRAS", "NU_IDENTIFICADOR_ARQUIVO",
                                                                  "NU_INSCRICAO_GUIA"))
        for guia in cru.linhas["SFGTBG08_GUIA_TOTALIZADORA"]:
            if guia[arquivo] == "<IDENTIFICADOR>":
                codigo = guia[barras]
                trocas.append((codigo, f"<GUIA {guia[inscricao]}>"))
                trocas.append(("".join(codigo[i:i + 11] for i in range(0, 48, 12)), f"<BARRAS {guia[inscricao]}>"))
        cru = cru.trocado(trocas)
        return self.sem_achados(cru)

    def sem_momento(self, despejo):
        """As linhas registradas sem o momento da gravação: a hora no cabeçalho (os 14 dígitos
        DDMMAAAAhhmmss antes dos 8 zeros e do identificador) e os dígitos dos blocos do código de
        barras de cada guia (posições 285-288 do registro 10), que dependem do número da guia."""
        tabela = "SFGTBG14_OCORRENCIA_GUIA"
        texto = despejo.colunas[tabela].index("DE_LINHA_ARQUIVO")

        def mascarar(linha):
            if linha.startswith("00") and self.novo in linha:
                k = linha.index(self.novo) - 22
                return linha[:k] + "<MOMENTO>" + linha[k + 14:]
            if linha.startswith("10") and len(linha) >= 288:
                return linha[:284] + "<DV>" + linha[288:]
            return linha
        despejo.linhas[tabela] = sorted(
            (tuple(mascarar(v) if i == texto and v else v for i, v in enumerate(r)) for r in despejo.linhas[tabela]),
            key=lambda r: [x or "" for x in r])
        return despejo

    @staticmethod
    def sem_achados(despejo):
        """Sem as inconsistências do fechamento: a validação as refaz a cada fechamento, fora da
        transação que fecha (as de um fechamento que falha ficam), e não são dado do usuário."""
        colunas = despejo.colunas["SFGTBG18_INCONSISTENCIA_ARQUIVO"]
        tipo = colunas.index("NU_ARQUIVO")
        despejo.linhas["SFGTBG18_INCONSISTENCIA_ARQUIVO"] = [
            r for r in despejo.linhas["SFGTBG18_INCONSISTENCIA_ARQUIVO"] if r[tipo] != "3"]
        return despejo

    def integro(self, pasta, caminho):
        return envelope_integro(self.amb, pasta, caminho)

    def classificar(self, pasta, despejo):
        desfecho = super().classificar(pasta, despejo)
        final = pasta / "saida" / self.saida_final
        if desfecho == "antes" and final.exists():
            raise Falha("recolhimento aberto com o arquivo gravado com o nome escolhido")
        if desfecho == "depois" and not final.exists():
            # Closed without the file under its name: it must come back from the stored lines.
            novo = pasta / "saida" / "Regravado.KDF"
            self.amb.rodar(pasta, "arquivos", "salvar", "--arquivo", self.novo, "--saida", novo)
            if not envelope_integro(self.amb, pasta, novo):
                raise Falha("o arquivo gravado de novo não confere")
            novo.unlink()
            return "depois (gravado de novo)"
        return desfecho

    def janela(self, mortos):
        fechados = [d for d in mortos if d.startswith("depois")]
        if not fechados:
            return "não atingida: nenhuma execução morta terminou fechada com o arquivo registrado"
        gravados = len(mortos.get("depois (gravado de novo)", []))
        return (f"atingida: {sum(len(mortos[d]) for d in fechados)} mortas fechadas com o arquivo registrado, "
                f"{gravados} delas sem o arquivo e gravadas de novo")


class RetornoBanco(Operacao):
    nome = "retorno carregar"

    def preparar(self, base):
        guia = self.amb.trabalho / "GuiaRetorno.KDF"
        fechar_recolhimento(self.amb, base, 14, guia)
        self.arquivo = self.amb.trabalho / "PROCESSADO.KDF"
        self.amb.ferramenta("gerar_retorno_banco.py", "processadas", guia, "-o", self.arquivo)

    def argumentos(self, pasta):
        return ["retorno", "carregar", self.arquivo]


class Restauracao(Operacao):
    """Uma cópia de um cadastro fechado e processado restaurada sobre um cadastro só importado."""
    nome = "backup restaurar"

    def preparar(self, base):
        outra = self.amb.trabalho / "outra"
        self.amb.copiar(base, outra)
        fechar_recolhimento(self.amb, outra, 15, self.amb.trabalho / "GuiaCopia.KDF")
        self.copia = self.amb.trabalho / "copia.zip"
        self.amb.rodar(outra, "backup", "criar", self.copia)
        shutil.rmtree(outra)
        importar_folha(self.amb, base, 10, 40, 16)

    def argumentos(self, pasta):
        return ["backup", "restaurar", self.copia]


SEM_JANELA = "inexistente: a operação só lê a base (conferidos a base intacta e o arquivo de saída)"


class CriacaoCopia(Operacao):
    nome = "backup criar"
    muda_base = False
    pontos = 5
    pontos_no_tempo = 1
    saida_final = "copia.zip"

    def preparar(self, base):
        importar_folha(self.amb, base, 12, 50, 17)
        (base / "saida").mkdir()

    def argumentos(self, pasta):
        return ["backup", "criar", pasta / "saida" / self.saida_final]

    def integro(self, pasta, caminho):
        tabelas = [n for n in self.antes.colunas if n.startswith("SFGTBG")]
        return zip_integro(caminho, [t + ".txt" for t in tabelas])

    def janela(self, mortos):
        return SEM_JANELA


class GuiasPdf(Operacao):
    nome = "guias imprimir"
    muda_base = False
    pontos = 5
    pontos_no_tempo = 1
    saida_final = "guias.pdf"

    def preparar(self, base):
        fechar_recolhimento(self.amb, base, 18, self.amb.trabalho / "GuiaPdf.KDF")
        (base / "saida").mkdir()

    def argumentos(self, pasta):
        return ["guias", "imprimir", "--trabalhadores", "--pdf", pasta / "saida" / self.saida_final]

    def integro(self, pasta, caminho):
        return pdf_integro(caminho)

    def janela(self, mortos):
        return SEM_JANELA


OPERACOES = {"folha": ImportacaoFolha, "saldo": CargaSaldo, "fechamento": Fechamento, "retorno": RetornoBanco,
             "restauracao": Restauracao, "copia": CriacaoCopia, "pdf": GuiasPdf}


# ------------------------------------------------------------------------------ execução


# The calls that write the base, the output files and their names: the kill points on events land on
# them. strace counts each call per thread, and separately for each call of the set.
CHAMADAS = ("pwrite64", "write", "fdatasync", "fsync", "rename", "renameat", "renameat2", "link", "linkat")
ULTIMAS = 3  # the last calls of each kind (the commit, the final rename, the end) are always points


def matar_em(amb, pasta, argumentos, instante):
    """Inicia a operação e a mata no instante (segundos desde o início); se terminou antes."""
    processo = subprocess.Popen(amb.comando(pasta, *argumentos), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True, env=ambiente_qt())
    inicio = time.monotonic()
    while time.monotonic() - inicio < instante and processo.poll() is None:
        time.sleep(min(0.005, max(0.0, instante - (time.monotonic() - inicio))))
    terminou = processo.poll() is not None
    if not terminou:
        os.killpg(processo.pid, signal.SIGKILL)
    processo.wait()
    return terminou


def strace(*opcoes):
    # Without --seccomp-bpf: with it, strace 6.1 counts no call for the injection and never kills.
    return ["strace", "-f", "-qq", *opcoes]


def contar_chamadas(amb, pasta, argumentos, registro):
    """Roda a operação inteira sob o strace; por chamada, quantas vezes a fez a thread que mais a fez
    (a contagem da injeção é por thread)."""
    r = subprocess.run(strace("-o", str(registro), "-e", "trace=" + ",".join(CHAMADAS), *amb.comando(pasta, *argumentos)),
                       capture_output=True, timeout=600, env=ambiente_qt())
    if r.returncode != 0:
        raise Falha(f"sob o strace: saída {r.returncode}\n" + r.stderr.decode(errors="replace"))
    por_thread = {}
    for linha in pathlib.Path(registro).read_text(errors="replace").splitlines():
        thread, _, resto = linha.partition(" ")
        chamada = resto.lstrip().partition("(")[0]
        if chamada in CHAMADAS:
            por_thread[(thread, chamada)] = por_thread.get((thread, chamada), 0) + 1
    contagem = {}
    for (_, chamada), vezes in por_thread.items():
        contagem[chamada] = max(contagem.get(chamada, 0), vezes)
    return contagem


def chamadas_escolhidas(contagem, pontos, semente):
    """Os pontos de morte nas chamadas: de cada chamada, a primeira e as últimas; e os pontos
    espalhados pelas chamadas numerosas, na proporção de quantas são, cada um com uma variação da
    semente. Devolve [(chamada, n)], a morte ao entrar na n-ésima."""
    sorteio = random.Random(semente)
    escolhidas = set()
    for chamada, total in contagem.items():
        escolhidas |= {(chamada, n) for n in [1, *range(total - ULTIMAS + 1, total + 1)] if 1 <= n <= min(total, 65534)}
    numerosas = {c: t for c, t in contagem.items() if t > ULTIMAS + 2}
    soma = sum(numerosas.values())
    for chamada, total in numerosas.items():
        quantos = round(pontos * total / soma)
        miolo = min(total, 65534) - ULTIMAS - 1  # between the first and the last ones
        passo = miolo / max(quantos, 1)
        for i in range(quantos):
            escolhidas.add((chamada, 2 + min(miolo - 1, int(passo * (i + 0.5) + sorteio.uniform(-0.4, 0.4) * passo))))
    return sorted(escolhidas)


def matar_na_chamada(amb, pasta, argumentos, chamada, n):
    """Roda a operação sob o strace, que a mata com SIGKILL ao entrar na n-ésima chamada (sem a fazer);
    se terminou antes."""
    r = subprocess.run(strace("-o", "/dev/null", "-e", "trace=" + chamada, "-e",
                              f"inject={chamada}:signal=KILL:when={n}", *amb.comando(pasta, *argumentos)),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600, env=ambiente_qt())
    return r.returncode >= 0


def instantes(duracao, pontos, semente):
    """Espalhados pela duração e um pouco além (a da execução morta varia), cada um com uma variação
    da semente."""
    sorteio = random.Random(semente)
    passo = duracao * 1.4 / pontos
    return [max(0.02, passo * (i + 0.5) + sorteio.uniform(-0.4, 0.4) * passo) for i in range(pontos)]


def executar(operacao, amb, pontos, semente):
    base = amb.trabalho / operacao.__class__.__name__
    amb.copiar(amb.build / "programa", base)
    amb.rodar(base, "indices", "importar", RAIZ / "tests" / "data" / "indices" / "IND_TORV.ZIP")
    operacao.preparar(base)
    operacao.antes = operacao.despejar(base)
    arquivos_antes = {d: arquivos_da_pasta(base / d) for d in ("saida", "Backup")}

    # Three times uninterrupted: the median time spreads the time points (the disk is shared and its
    # speed varies; the first run also warms it), the last run, under strace, counts the calls, and
    # every run must leave the same state, which checks the masks above.
    duracoes = []
    for vez in range(3):
        inteira = amb.copiar(base, amb.trabalho / "inteira")
        inicio = time.monotonic()
        if vez < 2:
            amb.rodar(inteira, *operacao.argumentos(inteira))
        else:
            contagem = contar_chamadas(amb, inteira, operacao.argumentos(inteira), amb.trabalho / "chamadas.txt")
        duracoes.append(time.monotonic() - inicio)
        depois = operacao.depois if vez else None
        operacao.referencia(inteira)
        shutil.rmtree(inteira)
        if operacao.muda_base == (operacao.depois == operacao.antes):
            raise Falha("a operação inteira " + ("não mudou nada" if operacao.muda_base else "mudou a base"))
        if depois is not None and depois != operacao.depois:
            raise Falha("duas execuções inteiras diferem: " + depois.diferencas(operacao.depois))
    duracao = sorted(duracoes)[1]

    no_tempo = [("instante", t) for t in instantes(duracao, operacao.pontos_no_tempo, semente)]
    nas_chamadas = [("chamada", c) for c in chamadas_escolhidas(contagem, pontos, semente)]
    falhas, mortos = [], {}
    for n, (tipo, ponto) in enumerate(no_tempo + nas_chamadas):
        pasta = amb.copiar(base, amb.trabalho / f"ponto{n}")
        onde = f"em {ponto:.3f} s" if tipo == "instante" else f"ao entrar na {ponto[1]}ª {ponto[0]}"
        try:
            if tipo == "instante":
                terminou = matar_em(amb, pasta, operacao.argumentos(pasta), ponto)
            else:
                terminou = matar_na_chamada(amb, pasta, operacao.argumentos(pasta), *ponto)
            if validacao := validar_base(pasta / "BD" / "TORV.FDB"):
                operacao.contagem[validacao] = operacao.contagem.get(validacao, 0) + 1
            desfecho = operacao.classificar(pasta, operacao.despejar(pasta))
            problemas = operacao.conferir_arquivos(pasta, desfecho)
            if (pasta / "Backup").is_dir() and arquivos_da_pasta(pasta / "Backup") != arquivos_antes["Backup"]:
                problemas.append("Backup/: " + ", ".join(arquivos_da_pasta(pasta / "Backup")))
            if problemas:
                raise Falha("; ".join(problemas))
            if not terminou:
                mortos.setdefault(desfecho, []).append(onde)
            if operacao.saida_final and (pasta / "saida" / operacao.saida_final).exists():
                desfecho += " com o arquivo"
            if terminou:
                desfecho += " (terminou antes)"
            operacao.contagem[desfecho] = operacao.contagem.get(desfecho, 0) + 1
        except Falha as erro:
            falhas.append(f"  {operacao.nome} morto {onde}: {erro}")
            operacao.contagem["falhas"] = operacao.contagem.get("falhas", 0) + 1
            shutil.copytree(pasta, amb.trabalho / f"falha-{operacao.__class__.__name__}-{n}", symlinks=True)
        finally:
            shutil.rmtree(pasta, ignore_errors=True)
    shutil.rmtree(base, ignore_errors=True)
    janela = operacao.janela(mortos)
    if janela.startswith("não"):
        falhas.append(f"  {operacao.nome}: janela de gravação {janela}")
    chamadas = ", ".join(f"{c} {sum(1 for x, _ in (p for _, p in nas_chamadas) if x == c)}/{t}"
                         for c, t in sorted(contagem.items()))
    print(f"{operacao.nome}: {len(no_tempo)} pontos em {duracao:.2f} s e {len(nas_chamadas)} nas chamadas"
          f" (pontos/chamadas: {chamadas}); {operacao.resumo()}; janela de gravação {janela}", flush=True)
    for falha in falhas:
        print(falha, flush=True)
    return not falhas


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=str(RAIZ / "build" / "test"), help="a pasta do build (padrão build/test)")
    parser.add_argument("--pontos", type=int, help="pontos de morte nas chamadas por operação, além da primeira e das últimas de cada tipo"
                        " (padrão 10, 5 nas que só leem a base)")
    parser.add_argument("--so", action="append", choices=sorted(OPERACOES), help="só esta operação (repetível)")
    parser.add_argument("--semente", type=int, default=20250616)
    parser.add_argument("--manter", action="store_true", help="não apaga a pasta de trabalho")
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("consistência na queda: o strace não está instalado (scripts/install-deps.sh)", flush=True)
        return 1

    trabalho = pathlib.Path(tempfile.mkdtemp(prefix="torv-queda-"))
    amb = Ambiente(pathlib.Path(args.build).resolve(), trabalho)
    inicio = time.monotonic()
    ok = True
    for nome in args.so or OPERACOES:
        operacao = OPERACOES[nome](amb)
        try:
            ok = executar(operacao, amb, args.pontos or operacao.pontos, args.semente) and ok
        except Falha as erro:
            print(f"{operacao.nome}: não preparada: {erro}", flush=True)
            ok = False
    print(f"consistência na queda: {'ok' if ok else 'FALHOU'} em {time.monotonic() - inicio:.0f} s"
          + ("" if ok else f"; as pastas que falharam ficam em {trabalho}"), flush=True)
    if ok and not args.manter:
        shutil.rmtree(trabalho, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
