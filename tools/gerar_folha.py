#!/usr/bin/env python3
"""Gera um arquivo de folha de pagamento (TORV.RE) com dados sintéticos, válido ou com um defeito.

O arquivo tem linhas de 360 caracteres (Windows-1252, CR LF): o responsável (00), por empresa
um registro 10 seguido dos vínculos (40), cada um com seus complementos de saldo (43, 44, 45), e o
fechamento (90). Empresas em ordem crescente de tipo e inscrição; dentro de cada empresa, vínculos
em ordem crescente de PIS, admissão e categoria. CNPJ, CEI, PIS e CPF têm dígitos verificadores
válidos; cada campo passa nas verificações do programa (categorias, CBO, CNAE, FPAS, códigos de
movimentação e de saque e suas combinações vêm das tabelas de referência de db/reference). Os
nomes e números são inventados; nunca use dados de pessoas reais.

A data de pagamento (--pagamento DDMMAAAA) precisa ser dia útil dentro da vigência da tabela de
índices pro rata carregada: o padrão, 16062025, serve ao pacote de exemplo tests/data/indices
(edital 06/2025, de 10/06/2025 a 09/07/2025).

Com --falha NOME o arquivo sai com um defeito conhecido, e a saída padrão diz onde ele está e o
código que a importação deve registrar ali: "NOME<TAB>linha<TAB>codigo" (linha 0 é o arquivo
todo). --vinculo N escolhe o vínculo defeituoso (1 o primeiro do arquivo, -1 o último; os de
empregador doméstico não contam) e, com ele, a sua empresa. Fora a falha, o arquivo é válido.
--falhas lista os defeitos conhecidos e o código de cada um.

Com --variante N (1, 2, ...) o mesmo arquivo sai mudado de forma determinada, para testes de uma
nova importação: alguns nomes de trabalhadores, alguns dados de rescisão e a razão social de uma
empresa mudam, e um vínculo novo aparece. Cada mudança sai numa linha da saída padrão:
"variante<TAB>nome|rescisao|empresa|novo<TAB>TIPO<TAB>INSCRICAO<TAB>PIS<TAB>ADMISSAO<TAB>CATEGORIA".

Sem --saida (ou com --saida -) o arquivo sai na saída padrão, e os rótulos do defeito e da
variante saem no erro padrão.

Com --responsavel-e-empresa o responsável (00) tem a inscrição da primeira empresa do arquivo.

Com --verificar ARQUIVO nada é gerado: o arquivo dado é conferido (tamanho das linhas, ordem e
estrutura dos registros, dígitos verificadores) e cada achado sai como "linha<TAB>descrição".

    python3 tools/gerar_folha.py --saida TORV.RE --empresas 200 --vinculos 50 --semente 7
    python3 tools/gerar_folha.py --saida TORV.RE --falha pis-decrescente
"""

import argparse
import copy
import datetime
import pathlib
import random
import re
import sys

# The tests run this often from the source tree: no compiled copy of the imported module there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from campos_fixos import numero, texto  # noqa: E402
from gerar_referencia import dias_uteis  # noqa: E402  (same calendar as the delivered database)

TAMANHO = 360
REFERENCIA = pathlib.Path(__file__).resolve().parent.parent / "db" / "reference"
PAGAMENTO_PADRAO = "16062025"
CONSTITUICAO = datetime.date(1988, 10, 5)
CBO_DOMESTICO = "005121"


# ----------------------------------------------------------------------------- fields


def data(d):
    return d.strftime("%d%m%Y") if d else "0" * 8


def centavos(valor, tamanho=15):
    return numero(valor, tamanho)


def trocar(linha, inicio, valor):
    """Substitui a partir da coluna inicio (1 a 1) mantendo o tamanho."""
    return linha[: inicio - 1] + valor + linha[inicio - 1 + len(valor):]


def campo(linha, inicio, fim):
    return linha[inicio - 1: fim]


# ----------------------------------------------------------------------------- check digits


def digito_modulo11(digitos):
    """Pesos 2 a 9 da direita para a esquerda; resto abaixo de 2 dá 0 (CNPJ, PIS, CPF com pesos
    crescentes)."""
    soma = sum(int(d) * (2 + i % 8) for i, d in enumerate(reversed(digitos)))
    resto = soma % 11
    return 0 if resto < 2 else 11 - resto


def cnpj(raiz, filial=1):
    base = numero(raiz, 8) + numero(filial, 4)
    d1 = digito_modulo11(base)
    d2 = digito_modulo11(base + str(d1))
    return base + str(d1) + str(d2)


def cnpj_valido(numero_texto):
    d = numero_texto[-14:].rjust(14, "0")
    return d.isdigit() and int(d) > 0 and cnpj(int(d[:8]), int(d[8:12])) == d


def cei(base11):
    base = numero(base11, 11)
    pesos = [7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4]
    soma = sum(int(c) * p for c, p in zip(base, pesos))
    if soma < 10:
        dv = 10 - soma
    else:
        dv = 10 - ((soma // 10) % 10 + soma % 10) % 10
    return base + str(0 if dv == 10 else dv)


def cei_valido(numero_texto):
    d = numero_texto[-12:].rjust(12, "0")
    return d.isdigit() and int(d) > 0 and cei(int(d[:11])) == d


def pis(base10):
    base = numero(base10, 10)
    pesos = [3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
    resto = sum(int(c) * p for c, p in zip(base, pesos)) % 11
    return base + str(0 if resto < 2 else 11 - resto)


def pis_valido(t):
    if len(t) != 11 or not t.isdigit() or len(set(t)) == 1 or t in ("19999999991", "12345678900"):
        return False
    return 1000000001 <= int(t[:10]) <= 2499999999 and pis(int(t[:10])) == t


def cpf(base9):
    base = numero(base9, 9)
    d1 = sum(int(c) * (10 - i) for i, c in enumerate(base)) % 11
    d1 = 0 if d1 < 2 else 11 - d1
    d2 = sum(int(c) * (11 - i) for i, c in enumerate(base + str(d1))) % 11
    d2 = 0 if d2 < 2 else 11 - d2
    return base + str(d1) + str(d2)


def cpf_valido(t):
    return len(t) == 11 and t.isdigit() and int(t) > 0 and cpf(int(t[:9])) == t


def inscricao_valida(tipo, inscricao):
    return (tipo == "1" and cnpj_valido(inscricao)) or (tipo == "2" and cei_valido(inscricao))


# ----------------------------------------------------------------------------- texts the program accepts


def texto_aceito(t, brancos_simples=True):
    """Letras A a Z, dígitos e brancos, sem a mesma letra três vezes seguidas nem dois brancos
    seguidos: o que nomes, razões sociais e endereços precisam ser."""
    if not t or t[0] == " " or not re.fullmatch(r"[A-Z0-9 ]+", t.strip()):
        return False
    if brancos_simples and "  " in t:
        return False
    return re.search(r"([A-Z ])\1\1", t) is None


# ----------------------------------------------------------------------------- reference data


def valores_sql(arquivo):
    """The VALUES tuples of a reference file, each as a list of texts."""
    linhas = []
    for linha in (REFERENCIA / arquivo).read_text(encoding="utf-8").splitlines():
        achado = re.search(r"VALUES \((.*)\);", linha)
        if achado:
            linhas.append([v.strip().strip("'") for v in re.findall(r"'(?:[^']|'')*'|[^,]+", achado.group(1))])
    return linhas


class Referencia:
    def __init__(self):
        self.cbo = sorted(v[0] for v in valores_sql("05_ocupacao_cbo.sql") if v[0] != CBO_DOMESTICO)
        self.cnae = sorted(int(v[0]) for v in valores_sql("03_atividade_cnae.sql"))
        self.fpas = sorted(int(v[0]) for v in valores_sql("01_fpas.sql"))
        self.uf = sorted(v[0] for v in valores_sql("08_unidade_federacao.sql"))
        self.saques = {}
        for saque, movimento, categoria in valores_sql("23_saque_movimentacao_categoria.sql"):
            self.saques.setdefault((movimento, int(categoria)), []).append(saque)

    def saque(self, movimento, categoria):
        return self.saques[(movimento, categoria)][0]


# A DDD and the capital of each state: public facts, not anybody's data.
CAPITAIS = {
    "AC": (68, "RIO BRANCO"), "AL": (82, "MACEIO"), "AM": (92, "MANAUS"), "AP": (96, "MACAPA"),
    "BA": (71, "SALVADOR"), "CE": (85, "FORTALEZA"), "DF": (61, "BRASILIA"), "ES": (27, "VITORIA"),
    "GO": (62, "GOIANIA"), "MA": (98, "SAO LUIS"), "MG": (31, "BELO HORIZONTE"), "MS": (67, "CAMPO GRANDE"),
    "MT": (65, "CUIABA"), "PA": (91, "BELEM"), "PB": (83, "JOAO PESSOA"), "PE": (81, "RECIFE"),
    "PI": (86, "TERESINA"), "PR": (41, "CURITIBA"), "RJ": (21, "RIO DE JANEIRO"), "RN": (84, "NATAL"),
    "RO": (69, "PORTO VELHO"), "RR": (95, "BOA VISTA"), "RS": (51, "PORTO ALEGRE"), "SC": (48, "FLORIANOPOLIS"),
    "SE": (79, "ARACAJU"), "SP": (11, "SAO PAULO"), "TO": (63, "PALMAS"),
}

PRENOMES = ["ANA", "ANTONIO", "BEATRIZ", "BRUNO", "CARLOS", "CLAUDIA", "DANIEL", "EDUARDO", "FABIO", "FERNANDA",
            "GABRIEL", "HELENA", "IGOR", "JOAO", "JOSE", "JULIA", "KARINA", "LUCAS", "LUIZA", "MARCIO", "MARIA",
            "NATALIA", "OTAVIO", "PATRICIA", "PAULO", "RAFAEL", "RENATA", "SERGIO", "SIMONE", "TATIANE", "THIAGO",
            "VANESSA", "VINICIUS", "WAGNER", "YASMIN", "ALICE", "CAIO", "DEBORA", "ELISA", "FELIPE"]
NOMES_MEIO = ["", "", "APARECIDA", "CRISTINA", "HENRIQUE", "LUIS", "MARIA", "EDUARDO", "FERNANDA", "AUGUSTO"]
SOBRENOMES = ["ALMEIDA", "ARAUJO", "BARBOSA", "CARDOSO", "CARVALHO", "CASTRO", "CONCEICAO", "CORREIA", "COSTA",
              "DIAS", "FERREIRA", "GOMES", "GONCALVES", "LIMA", "MARTINS", "MELO", "MOREIRA", "NASCIMENTO",
              "OLIVEIRA", "PEREIRA", "RAMOS", "RIBEIRO", "ROCHA", "SANTOS", "SILVA", "SOUZA", "TEIXEIRA", "VIEIRA",
              "MONTEIRO", "NUNES", "PINTO", "FREITAS", "MENDES", "BARROS", "CAMPOS", "MACHADO", "LOPES", "REIS"]
RAMOS = ["COMERCIO DE ALIMENTOS", "TRANSPORTES", "CONSTRUTORA", "SERVICOS GERAIS", "METALURGICA", "PADARIA",
         "CLINICA MEDICA", "ESCOLA", "CONFECCOES", "INFORMATICA", "DISTRIBUIDORA", "AUTO PECAS"]
BAIRROS = ["CENTRO", "JARDIM AMERICA", "VILA NOVA", "BELA VISTA", "SANTA CRUZ", "BOA VISTA", "SAO JOSE",
           "INDUSTRIAL", "NOVO HORIZONTE", "PLANALTO"]
RUAS = ["RUA DAS FLORES", "AVENIDA BRASIL", "RUA SETE DE SETEMBRO", "RUA DOS PINHEIROS", "AVENIDA CENTRAL",
        "RUA DO COMERCIO", "TRAVESSA DAS PALMEIRAS", "RUA QUINZE DE NOVEMBRO", "ALAMEDA DOS IPES"]
BANCOS = ["001", "033", "104", "237", "341", "756"]


# ----------------------------------------------------------------------------- the model


class Empresa:
    def __init__(self):
        self.tipo = 1
        self.inscricao = ""
        self.razao = ""
        self.logradouro = ""
        self.bairro = ""
        self.cep = ""
        self.localidade = ""
        self.uf = ""
        self.ddd = 0
        self.telefone = ""
        self.cnae = 0
        self.simples = 1
        self.fpas = 515
        self.domestica = False
        self.vinculos = []

    def chave(self):
        return int(str(self.tipo) + self.inscricao)


class Vinculo:
    def __init__(self):
        self.tomador_tipo = 0
        self.tomador = "0" * 14
        self.pis = ""
        self.admissao = None
        self.categoria = 1
        self.nome = ""
        self.ctps = 0
        self.serie = 0
        self.sexo = 1
        self.grau = 7
        self.nascimento = None
        self.horas = 44
        self.cbo = ""
        self.opcao = None
        self.movimento = "I1"
        self.data_movimento = None
        self.saque = "01"
        self.aviso = 1
        self.inicio_aviso = None
        self.reposicao = "N"
        self.data_dissidio = None
        self.valor_dissidio = 0
        self.remuneracao_anterior = 0
        self.remuneracao_rescisao = 0
        self.aviso_indenizado = 0
        self.pensao = "N"
        self.percentual_pensao = 0
        self.valor_pensao = 0
        self.cpf = "0" * 11
        self.banco = "000"
        self.agencia = "0000"
        self.conta = "0" * 13
        self.saldo_informado = 0
        self.complementos = {}  # number 1..3 -> list of (yyyymm, cents); an empty pair is (0, 0)

    def chave(self):
        return (int(self.pis), self.admissao, self.categoria)

    def aceita_complemento(self):
        return self.categoria != 5 and self.movimento != "I3" and self.data_dissidio is None


def meses(d):
    return d.year * 12 + d.month - 1


def anomes(indice):
    return (indice // 12) * 100 + indice % 12 + 1


class Gerador:
    def __init__(self, semente, pagamento, fracao_complementos):
        self.rng = random.Random(semente)
        self.ref = Referencia()
        self.pagamento = pagamento
        self.fracao_complementos = fracao_complementos
        self.pis_usados = set()
        self.inscricoes_usadas = set()

    # -- numbers

    def novo_pis(self, rng=None):
        rng = rng or self.rng
        while True:
            t = pis(rng.randint(1000000001, 2499999999))
            if pis_valido(t) and t not in self.pis_usados:
                self.pis_usados.add(t)
                return t

    def novo_cnpj(self, rng=None):
        rng = rng or self.rng
        while True:
            t = cnpj(rng.randint(1000000, 99999999))
            if t not in self.inscricoes_usadas:
                self.inscricoes_usadas.add(t)
                return t

    def novo_cei(self):
        while True:
            t = cei(self.rng.randint(10000000000, 99999999999)).rjust(14, "0")
            if t not in self.inscricoes_usadas:
                self.inscricoes_usadas.add(t)
                return t

    def cep(self):
        while True:
            t = numero(self.rng.randint(1000, 99999), 5) + numero(self.rng.randint(0, 999), 3)
            if t not in ("20000000", "30000000", "70000000", "80000000") and len(set(t)) > 1:
                return t

    def telefone(self):
        return str(self.rng.randint(2, 9)) + numero(self.rng.randint(0, 9999999), 7)

    def nome_pessoa(self, rng=None, sem=None):
        rng = rng or self.rng
        while True:
            partes = [rng.choice(PRENOMES), rng.choice(NOMES_MEIO), rng.choice(SOBRENOMES), rng.choice(SOBRENOMES)]
            nome = " ".join(p for p in partes if p)
            if texto_aceito(nome) and len(nome) <= 70 and nome != sem:
                return nome

    # -- parties

    def responsavel(self):
        uf = self.rng.choice(self.ref.uf)
        ddd, cidade = CAPITAIS.get(uf, (11, "SAO PAULO"))
        r = Empresa()
        r.inscricao = self.novo_cnpj()
        r.razao = "ESCRITORIO CONTABIL SINTETICO"
        r.contato = "DEPARTAMENTO PESSOAL"
        r.logradouro = f"{self.rng.choice(RUAS)} {self.rng.randint(1, 2000)}"
        r.bairro = self.rng.choice(BAIRROS)
        r.cep = self.cep()
        r.localidade = cidade
        r.uf = uf
        r.ddd = ddd
        r.telefone = self.telefone()
        r.email = "folha@exemplo.com.br"
        return r

    def empresa(self, indice):
        e = Empresa()
        # Every tenth employer is inscribed by CEI; every other one of those is a household.
        if indice % 10 == 9:
            e.tipo = 2
            e.inscricao = self.novo_cei()
            e.domestica = indice % 20 == 19
        else:
            e.inscricao = self.novo_cnpj()
        if e.domestica:
            e.razao = self.nome_pessoa()[:40].strip()
            e.fpas, e.simples = 868, 1
        else:
            e.razao = f"{self.rng.choice(RAMOS)} {self.rng.choice(SOBRENOMES)} {indice + 1:04d}"
            if e.tipo == 2:
                e.fpas = self.rng.choice([507, 604])
                e.simples = self.rng.choice([1, 2, 3, 4, 5, 6] if e.fpas == 604 else [1, 2, 3, 5, 6])
            else:
                e.fpas = self.rng.choice([f for f in self.ref.fpas if f != 868])
                e.simples = self.rng.choice([1, 5] if e.fpas in (582, 639) else [1, 2, 3, 5, 6])
        uf = self.rng.choice(self.ref.uf)
        e.ddd, e.localidade = CAPITAIS.get(uf, (11, "SAO PAULO"))
        e.uf = uf
        e.logradouro = f"{self.rng.choice(RUAS)} {self.rng.randint(1, 2000)}"
        e.bairro = self.rng.choice(BAIRROS)
        e.cep = self.cep()
        e.telefone = self.telefone()
        e.cnae = self.rng.choice(self.ref.cnae)
        return e

    # -- bonds

    def categoria(self, empresa):
        if empresa.domestica:
            return 6
        sorteio = self.rng.random()
        if sorteio < 0.78:
            return 1
        if sorteio < 0.84:
            return 3
        if sorteio < 0.92:
            return 4
        if sorteio < 0.97:
            return 7
        return 5

    def movimento(self, categoria):
        sorteio = self.rng.random()
        if categoria == 6:
            return "I4" if sorteio < 0.6 else "I2" if sorteio < 0.7 else "L" if sorteio < 0.9 else "I3"
        if categoria == 4 and sorteio < 0.5:
            return "I3"
        if categoria == 5:
            return "I1" if sorteio < 0.7 else "I2" if sorteio < 0.8 else "L"
        return "I1" if sorteio < 0.7 else "I2" if sorteio < 0.75 else "L" if sorteio < 0.93 else "I3"

    def vinculo(self, empresa, anterior=None):
        """A valid bond of the employer. A second bond of a worker (anterior, the bond already made)
        carries the same personal data and an earlier admission; None when that cannot be."""
        rng = self.rng
        v = Vinculo()
        v.categoria = self.categoria(empresa)
        # A director has no work card: a worker's bonds are all a director's or none.
        if anterior and (v.categoria == 5) != (anterior.categoria == 5):
            return None
        v.pis = anterior.pis if anterior else self.novo_pis()
        v.movimento = self.movimento(v.categoria)
        v.saque = self.ref.saque(v.movimento, v.categoria)
        # Terminated in the months before the payment date, admitted at least half a year earlier.
        v.data_movimento = self.pagamento - datetime.timedelta(days=rng.randint(5, 150))
        mais_antiga = {4: datetime.date(1998, 1, 22), 6: datetime.date(2000, 3, 1),
                       7: datetime.date(2000, 12, 20)}.get(v.categoria, datetime.date(1985, 1, 2))
        ultima = v.data_movimento - datetime.timedelta(days=180)
        if anterior:
            ultima = min(ultima, anterior.admissao - datetime.timedelta(days=1))
        inicio = mais_antiga if rng.random() < 0.05 else max(mais_antiga, datetime.date(1999, 1, 4))
        if ultima <= inicio:
            return None
        v.admissao = inicio + datetime.timedelta(days=rng.randint(0, (ultima - inicio).days))
        v.opcao = v.admissao
        if anterior:
            v.nascimento, v.nome, v.sexo, v.grau = anterior.nascimento, anterior.nome, anterior.sexo, anterior.grau
            v.ctps, v.serie, v.cpf = anterior.ctps, anterior.serie, anterior.cpf
        else:
            v.nascimento = v.admissao - datetime.timedelta(days=rng.randint(18 * 366, 50 * 365))
            v.nome = self.nome_pessoa()
            v.sexo = rng.randint(1, 2)
            v.grau = rng.randint(1, 13)
        if v.nascimento >= v.admissao:
            return None
        v.horas = rng.choice([20, 30, 36, 40, 44])
        v.cbo = CBO_DOMESTICO if v.categoria == 6 else rng.choice(self.ref.cbo)
        if v.categoria != 5 and not anterior:
            v.ctps = rng.randint(1000, 9999999)
            while len(set(numero(v.ctps, 7))) == 1:
                v.ctps -= 1
            v.serie = rng.randint(1, 99999)
            while len(set(numero(v.serie, 5))) == 1:
                v.serie -= 1
        v.reposicao = "S" if rng.random() < 0.1 else "N"
        if v.categoria != 6 and rng.random() < 0.05:
            v.tomador_tipo, v.tomador = 1, self.novo_cnpj()
        if rng.random() < 0.8 and not anterior:
            v.cpf = cpf(rng.randint(1, 999999999))
        if rng.random() < 0.6:
            v.banco = rng.choice(BANCOS)
            v.agencia = numero(rng.randint(1, 9999), 4)
            v.conta = numero(rng.randint(1, 99999999), 13)
        v.aviso = 1 if v.movimento == "I3" else rng.choice([1, 2, 2, 3])
        if v.aviso != 2 and rng.random() < 0.5:
            v.inicio_aviso = max(v.admissao, v.data_movimento - datetime.timedelta(days=30))
        v.remuneracao_anterior = rng.randint(150000, 900000)
        v.remuneracao_rescisao = rng.randint(10000, 900000)
        if v.aviso == 2:
            v.aviso_indenizado = rng.randint(150000, 900000)
        sorteio = rng.random()
        if sorteio < 0.05:
            v.pensao, v.percentual_pensao = "P", rng.randint(500, 3000)
        elif sorteio < 0.1:
            v.pensao, v.valor_pensao = "V", rng.randint(10000, 200000)
        # A collective agreement after the termination, on a few bonds that allow it.
        if v.categoria != 5 and v.movimento != "I3" and rng.random() < 0.03:
            v.data_dissidio = v.data_movimento + datetime.timedelta(days=rng.randint(1, 60))
            v.valor_dissidio = rng.randint(10000, 300000)
            v.remuneracao_anterior = v.remuneracao_rescisao = 0
        elif v.categoria != 5 and v.movimento != "I3" and rng.random() < 0.2:
            v.saldo_informado = rng.randint(100000, 5000000)
        if v.aceita_complemento() and rng.random() < self.fracao_complementos:
            self.complementar(v, rng)
        return v

    def complementar(self, v, rng, numeros=None):
        primeiro = max(meses(v.opcao), meses(v.data_movimento) - 36)
        ultimo = meses(v.data_movimento)
        disponiveis = list(range(primeiro, ultimo + 1))
        numeros = numeros or ([1] + [n for n in (2, 3) if rng.random() < 0.3])
        for n in numeros:
            quantos = rng.randint(1, min(14, len(disponiveis)))
            escolhidos = sorted(rng.sample(disponiveis, quantos))
            pares = [(anomes(m), rng.randint(10000, 900000)) for m in escolhidos]
            v.complementos[n] = pares + [(0, 0)] * (14 - len(pares))

    def tornar_simples(self, v, empresa, complemento=False):
        """Makes the bond a plain one (category 1, I1, no agreement, no alimony, no complements
        unless asked), so that a fault put on it is the only finding of its line."""
        if empresa.domestica:
            raise SystemExit("o vínculo escolhido é de empregador doméstico; escolha outro com --vinculo")
        v.categoria = 1
        v.movimento, v.saque = "I1", self.ref.saque("I1", 1)
        v.opcao = v.admissao
        v.aviso, v.inicio_aviso, v.aviso_indenizado = 1, None, 0
        v.data_dissidio, v.valor_dissidio = None, 0
        v.remuneracao_anterior, v.remuneracao_rescisao = 250000, 180000
        v.pensao, v.percentual_pensao, v.valor_pensao = "N", 0, 0
        v.tomador_tipo, v.tomador = 0, "0" * 14
        v.saldo_informado = 0
        if not v.ctps:
            v.ctps, v.serie = 1234567, 12345
        v.cbo = v.cbo if v.cbo != CBO_DOMESTICO else self.ref.cbo[0]
        v.complementos = {}
        if complemento:
            # Three consecutive competences ending in the month of the termination.
            fim = meses(v.data_movimento)
            pares = [(anomes(m), 150000 + i) for i, m in enumerate(range(fim - 2, fim + 1))]
            v.complementos[1] = pares + [(0, 0)] * 11

    def gerar(self, empresas, por_empresa):
        self.responsavel_ = self.responsavel()
        lista = []
        for indice in range(empresas):
            e = self.empresa(indice)
            while len(e.vinculos) < por_empresa:
                anterior = e.vinculos[-1] if e.vinculos else None
                # A few workers have a second, earlier bond with the same employer.
                if anterior and self.rng.random() < 0.03:
                    v = self.vinculo(e, anterior)
                else:
                    v = self.vinculo(e)
                if v is not None and all(x.chave() != v.chave() for x in e.vinculos[-3:]):
                    e.vinculos.append(v)
            lista.append(e)
        return lista


def ordenar(empresas):
    empresas.sort(key=Empresa.chave)
    for e in empresas:
        e.vinculos.sort(key=Vinculo.chave)


# ----------------------------------------------------------------------------- lines


class Linha:
    """One line of the file and what it belongs to, so that a fault can find it again after
    lines were moved."""

    def __init__(self, conteudo, empresa=None, vinculo=None, complemento=None):
        assert len(conteudo) == TAMANHO, (len(conteudo), conteudo)
        self.texto = conteudo
        self.empresa = empresa
        self.vinculo = vinculo
        self.complemento = complemento

    @property
    def tipo(self):
        return self.texto[:2]


def linha_00(r, pagamento):
    return ("00" + " " * 51 + "2" + str(r.tipo) + r.inscricao + texto(r.razao, 30) + texto(r.contato, 20)
            + texto(r.logradouro, 50) + texto(r.bairro, 20) + r.cep + texto(r.localidade, 20) + r.uf
            + numero(r.ddd, 4) + r.telefone + texto(r.email, 60) + pagamento + " " * 60 + "*")


def linha_10(e):
    return ("10" + str(e.tipo) + e.inscricao + "0" * 36 + texto(e.razao, 40) + texto(e.logradouro, 50)
            + texto(e.bairro, 20) + e.cep + texto(e.localidade, 20) + e.uf + numero(e.ddd, 4) + e.telefone
            + numero(e.cnae, 7) + str(e.simples) + numero(e.fpas, 3) + " " * 143 + "*")


def linha_40(e, v):
    return ("40" + str(e.tipo) + e.inscricao + str(v.tomador_tipo) + v.tomador + v.pis + data(v.admissao)
            + numero(v.categoria, 2) + texto(v.nome, 70) + numero(v.ctps, 7) + numero(v.serie, 5) + str(v.sexo)
            + numero(v.grau, 2) + data(v.nascimento) + numero(v.horas, 2) + v.cbo + data(v.opcao)
            + texto(v.movimento, 2) + data(v.data_movimento) + texto(v.saque, 3) + str(v.aviso)
            + data(v.inicio_aviso) + v.reposicao + data(v.data_dissidio) + centavos(v.valor_dissidio)
            + centavos(v.remuneracao_anterior) + centavos(v.remuneracao_rescisao) + centavos(v.aviso_indenizado)
            + v.pensao + numero(v.percentual_pensao, 5) + centavos(v.valor_pensao) + v.cpf + v.banco + v.agencia
            + v.conta + centavos(v.saldo_informado) + " " * 39 + "*")


def linha_complemento(e, v, n, pares):
    return (str(42 + n) + str(e.tipo) + e.inscricao + "0" + "0" * 14 + v.pis + data(v.admissao)
            + numero(v.categoria, 2) + "".join(numero(c, 6) + centavos(a) for c, a in pares) + " " * 12 + "*")


def linha_90():
    return "90" + "9" * 51 + " " * 255 + " " * 51 + "*"


def montar(responsavel, empresas, pagamento):
    linhas = [Linha(linha_00(responsavel, pagamento))]
    for e in empresas:
        linhas.append(Linha(linha_10(e), e))
        for v in e.vinculos:
            linhas.append(Linha(linha_40(e, v), e, v))
            for n in sorted(v.complementos):
                linhas.append(Linha(linha_complemento(e, v, n, v.complementos[n]), e, v, n))
    linhas.append(Linha(linha_90()))
    return linhas


# ----------------------------------------------------------------------------- variants


def aplicar_variante(gerador, empresas, n):
    """Deterministic changes for a second import: names, rescission data, an employer's name and one
    new bond. Returns the description lines."""
    rng = random.Random(f"variante-{n}")
    vinculos = [(e, v) for e in empresas for v in e.vinculos]
    mudancas = []

    def descrever(oque, e, v):
        mudancas.append(f"variante\t{oque}\t{e.tipo}\t{e.inscricao}\t{v.pis}\t{data(v.admissao)}\t{v.categoria:02d}")

    quantos = max(1, len(vinculos) // 50)
    for e, v in rng.sample(vinculos, min(quantos, len(vinculos))):
        novo = gerador.nome_pessoa(rng, sem=v.nome)
        # Every bond of the worker carries the same name.
        for e2, v2 in vinculos:
            if v2.pis == v.pis and v2.nome != novo:
                v2.nome = novo
                descrever("nome", e2, v2)
    for e, v in rng.sample(vinculos, min(quantos, len(vinculos))):
        if v.data_dissidio is None:
            v.remuneracao_rescisao += 1000 + n
        else:
            v.valor_dissidio += 1000 + n
        if v.aviso != 2 and v.movimento != "I3":
            v.pensao, v.percentual_pensao, v.valor_pensao = "V", 0, 12345 + n
        descrever("rescisao", e, v)
    e = empresas[(n - 1) % len(empresas)]
    if not e.domestica:
        e.razao = f"{e.razao[:30].strip()} NOVA {n:02d}"
        mudancas.append(f"variante\tempresa\t{e.tipo}\t{e.inscricao}\t\t\t")
    estado = gerador.rng.getstate()
    gerador.rng.seed(f"variante-novo-{n}")
    novo = None
    while novo is None:
        novo = gerador.vinculo(e)
    gerador.rng.setstate(estado)
    e.vinculos.append(novo)
    descrever("novo", e, novo)
    return mudancas


# ----------------------------------------------------------------------------- faults


def achar(linhas, tipo=None, empresa=None, vinculo=None, complemento=None):
    for i, l in enumerate(linhas):
        if ((tipo is None or l.tipo == tipo) and (empresa is None or l.empresa is empresa)
                and (vinculo is None or l.vinculo is vinculo)
                and (complemento is None or l.complemento == complemento)):
            return i
    raise SystemExit(f"linha {tipo} não encontrada")


def mudar(linhas, indice, inicio, valor):
    linhas[indice].texto = trocar(linhas[indice].texto, inicio, valor)
    return linhas[indice]


def outro_pis(t):
    base = int(t[:10])
    return pis(base + 1 if base < 2499999999 else base - 1)


def digito_errado(t):
    return t[:-1] + str((int(t[-1]) + 1) % 10)


class Contexto:
    def __init__(self, gerador, empresas, vinculo):
        self.gerador = gerador
        self.empresas = empresas
        self.vinculo = vinculo
        self.empresa = next(e for e in empresas if any(v is vinculo for v in e.vinculos))


def f_tres_linhas(linhas, c):
    del linhas[2:-1]
    return None


def f_sem_trailer(linhas, c):
    linhas.pop()
    return None


def f_tipo_registro(linhas, c):
    # The last line before the trailer: never line 3, whose type the structure check reads first.
    return mudar(linhas, len(linhas) - 2, 1, "50")


def f_dez_seguido_de_dez(linhas, c):
    # An employer without bonds, put before the second one.
    segunda = achar(linhas, "10", empresa=c.empresas[1])
    vazia = Empresa()
    vazia.__dict__.update({k: w for k, w in c.empresas[0].__dict__.items() if k != "vinculos"})
    vazia.tipo, vazia.inscricao = 1, c.gerador.novo_cnpj()
    linhas.insert(segunda, Linha(linha_10(vazia), vazia))
    return linhas[segunda + 1]


def f_empresas_decrescentes(linhas, c):
    a, b = c.empresas[0], c.empresas[1]
    bloco_a = [l for l in linhas if l.empresa is a]
    bloco_b = [l for l in linhas if l.empresa is b]
    inicio = achar(linhas, "10", empresa=a)
    linhas[inicio: inicio + len(bloco_a) + len(bloco_b)] = bloco_b + bloco_a
    return bloco_a[0]


def f_empresa_repetida(linhas, c):
    e = c.empresas[0]
    segundo = achar(linhas, "40", vinculo=e.vinculos[1])
    repetida = Linha(linha_10(e), e)
    linhas.insert(segundo, repetida)
    return repetida


def par_de_pis(c):
    e = c.empresa
    for a, b in zip(e.vinculos, e.vinculos[1:]):
        if a.pis != b.pis:
            return a, b
    raise SystemExit("a empresa do vínculo escolhido precisa de dois trabalhadores")


def f_pis_decrescente(linhas, c):
    a, b = par_de_pis(c)
    bloco_a = [l for l in linhas if l.vinculo is a]
    bloco_b = [l for l in linhas if l.vinculo is b]
    inicio = achar(linhas, "40", vinculo=a)
    linhas[inicio: inicio + len(bloco_a) + len(bloco_b)] = bloco_b + bloco_a
    return bloco_a[0]


def f_vinculo_repetido(linhas, c):
    i = achar(linhas, "40", vinculo=c.vinculo)
    repetido = Linha(linhas[i].texto, c.empresa, c.vinculo)
    linhas.insert(i + 1, repetido)
    return repetido


def f_complemento_outro_pis(linhas, c):
    i = achar(linhas, "43", vinculo=c.vinculo)
    return mudar(linhas, i, 33, outro_pis(c.vinculo.pis))


def f_vinculo_outra_empresa(linhas, c):
    i = achar(linhas, "40", vinculo=c.vinculo)
    outra = next((e for e in c.empresas if e is not c.empresa), None)
    chave = str(outra.tipo) + outra.inscricao if outra else "1" + c.gerador.novo_cnpj()
    return mudar(linhas, i, 3, chave)


def f_inscricao_empresa(linhas, c):
    i = achar(linhas, "10", empresa=c.empresa)
    mudar(linhas, i, 4, digito_errado(c.empresa.inscricao))
    return linhas[i], 21 if c.empresa.tipo == 1 else 18


def f_nascimento_depois_de_outra_admissao(linhas, c):
    """An earlier bond of the same worker, admitted before the birth date the chosen bond gives."""
    t = c.vinculo
    do_trabalhador = [v for v in c.empresa.vinculos if v.pis == t.pis]
    x = copy.copy(t)
    x.admissao = x.opcao = min(v.admissao for v in do_trabalhador) - datetime.timedelta(days=800)
    x.nascimento = x.admissao - datetime.timedelta(days=20 * 365)
    x.complementos = {}
    i = achar(linhas, "40", vinculo=t)
    mudar(linhas, i, 139, data(t.admissao - datetime.timedelta(days=400)))
    primeira = min(achar(linhas, "40", vinculo=v) for v in do_trabalhador)
    linhas.insert(primeira, Linha(linha_40(c.empresa, x), c.empresa, x))
    return linhas[i + 1]


def f_campo(tipo, inicio, valor, alvo="vinculo"):
    """A fault that writes valor at column inicio of the first line of tipo of the chosen bond
    (alvo "vinculo"), of its employer ("empresa") or of the file ("arquivo")."""
    def falha(linhas, c):
        if alvo == "vinculo":
            i = achar(linhas, tipo, vinculo=c.vinculo)
        elif alvo == "empresa":
            i = achar(linhas, tipo, empresa=c.empresa)
        else:
            i = achar(linhas, tipo)
        novo = valor(linhas[i].texto, c) if callable(valor) else valor
        return mudar(linhas, i, inicio, novo)
    return falha


def dia_fora(pagamento):
    """A business day outside the pro-rata window of the payment date."""
    uteis = set(dias_uteis(pagamento.year, pagamento.year + 1))
    d = pagamento + datetime.timedelta(days=40)
    while d not in uteis:
        d += datetime.timedelta(days=1)
    return d


def dia_nao_util(pagamento):
    """A day that is not a business day inside the pro-rata window of the payment date."""
    inicio = pagamento.replace(day=10) if pagamento.day >= 10 else \
        (pagamento.replace(day=1) - datetime.timedelta(days=1)).replace(day=10)
    fim = (inicio.replace(day=28) + datetime.timedelta(days=4)).replace(day=9)
    uteis = set(dias_uteis(inicio.year, fim.year))
    d = inicio
    while d in uteis and d <= fim:
        d += datetime.timedelta(days=1)
    return d


def com_pares(pares):
    return "".join(numero(c, 6) + centavos(a) for c, a in pares)


def pares_do_complemento(c):
    return list(c.vinculo.complementos[1][:3])


def f_pares(transformar):
    def falha(linhas, c):
        i = achar(linhas, "43", vinculo=c.vinculo)
        pares = transformar(pares_do_complemento(c), c)
        return mudar(linhas, i, 54, com_pares(pares + [(0, 0)] * (14 - len(pares))))
    return falha


def f_complemento_i3(linhas, c):
    i = achar(linhas, "40", vinculo=c.vinculo)
    mudar(linhas, i, 163, "I3")
    mudar(linhas, i, 173, texto(c.gerador.ref.saque("I3", 1), 3))
    return linhas[achar(linhas, "43", vinculo=c.vinculo)]


# Each fault: what the chosen bond must be made into first (None, "simples", "complemento"), how
# many employers and bonds per employer it needs, what it does to the lines (the line it returns
# is where the finding goes; None is the file as a whole, line 0; a line and a code when the code
# depends on the file) and the code the import records.
FALHAS = {
    # structure
    "tres-linhas": (None, (1, 1), f_tres_linhas, 385),
    "sem-trailer": (None, (1, 1), f_sem_trailer, 385),
    "tipo-registro": ("simples", (1, 2), f_tipo_registro, 113),
    "dez-seguido-de-dez": (None, (2, 1), f_dez_seguido_de_dez, 135),
    # order and keys of the records
    "empresas-decrescentes": (None, (2, 1), f_empresas_decrescentes, 232),
    "empresa-repetida": (None, (1, 2), f_empresa_repetida, 386),
    "pis-decrescente": (None, (1, 2), f_pis_decrescente, 232),
    "vinculo-repetido": ("simples", (1, 1), f_vinculo_repetido, 359),
    "complemento-outro-pis": ("complemento", (1, 1), f_complemento_outro_pis, 349),
    "vinculo-outra-empresa": ("simples", (1, 1), f_vinculo_outra_empresa, 349),
    # keys
    "pis-digito": ("simples", (1, 1), f_campo("40", 33, lambda l, c: digito_errado(c.vinculo.pis)), 109),
    "pis-nao-numerico": ("simples", (1, 1), f_campo("40", 33, "1234567890A"), 11),
    # 21 for a CNPJ, 18 for a CEI (the employer of the chosen bond)
    "inscricao-empresa": (None, (1, 1), f_inscricao_empresa, 21),
    "cnpj-responsavel": (None, (1, 1), f_campo("00", 56, lambda l, c: digito_errado(campo(l, 56, 69)), "arquivo"),
                         21),
    "tipo-inscricao": (None, (1, 1), f_campo("10", 3, "3", "empresa"), 129),
    "admissao-antes-1900": ("simples", (1, 1), f_campo("40", 44, "01011899"), 43),
    "admissao-ilegivel": ("simples", (1, 1), f_campo("40", 44, "0A032010"), 212),
    "categoria-nao-numerica": ("simples", (1, 1), f_campo("40", 52, "0A"), 11),
    # responsible party (00)
    "tipo-remessa": (None, (1, 1), f_campo("00", 54, "1", "arquivo"), 131),
    "pagamento-nao-util": (None, (1, 1), f_campo("00", 292, lambda l, c: data(dia_nao_util(c.gerador.pagamento)),
                                                  "arquivo"), 397),
    "pagamento-fora-da-vigencia": (None, (1, 1), f_campo("00", 292, lambda l, c: data(dia_fora(c.gerador.pagamento)),
                                                         "arquivo"), 201),
    "pagamento-vazio": (None, (1, 1), f_campo("00", 292, "00000000", "arquivo"), 62),
    "pagamento-ilegivel": (None, (1, 1), f_campo("00", 292, "1A062025", "arquivo"), 63),
    "telefone-responsavel": (None, (1, 1), f_campo("00", 224, "00001234", "arquivo"), 128),
    "contato": (None, (1, 1), f_campo("00", 100, texto("CONTATO 2", 20), "arquivo"), 97),
    "email": (None, (1, 1), f_campo("00", 232, texto("folha.exemplo.com.br", 60), "arquivo"), 65),
    "brancos-responsavel": (None, (1, 1), f_campo("00", 10, "X", "arquivo"), 9),
    # employer (10)
    "razao-social": (None, (1, 1), f_campo("10", 54, texto("EMPRESA AAA", 40), "empresa"), 177),
    "cep-empresa": (None, (1, 1), f_campo("10", 164, "00999000", "empresa"), 101),
    "cep-nao-numerico": (None, (1, 1), f_campo("10", 164, "0100X000", "empresa"), 11),
    "uf-inexistente": (None, (1, 1), f_campo("10", 192, "XX", "empresa"), 133),
    "ddd-empresa": (None, (1, 1), f_campo("10", 194, "0000", "empresa"), 24),
    "cnae-inexistente": (None, (1, 1), f_campo("10", 206, "9999999", "empresa"), 140),
    "fpas-inexistente": (None, (1, 1), f_campo("10", 214, "999", "empresa"), 244),
    "zeros-empresa": (None, (1, 1), f_campo("10", 30, "7", "empresa"), 13),
    "brancos-empresa": (None, (1, 1), f_campo("10", 300, "X", "empresa"), 9),
    # worker and bond (40)
    "nome-trabalhador": ("simples", (1, 1), f_campo("40", 54, texto("JOSE DA SILVA 2", 70)), 93),
    "categoria-inexistente": ("simples", (1, 1), f_campo("40", 52, "09"), 336),
    "cpf-digito": ("simples", (1, 1), f_campo("40", 275, lambda l, c: digito_errado(cpf(123456789))), 38),
    "ctps-repetida": ("simples", (1, 1), f_campo("40", 124, "1111111"), 99),
    "sexo": ("simples", (1, 1), f_campo("40", 136, "3"), 122),
    "grau-instrucao": ("simples", (1, 1), f_campo("40", 137, "99"), 72),
    "nascimento-ilegivel": ("simples", (1, 1), f_campo("40", 139, "15AB1990"), 212),
    "nascimento-vazio": ("simples", (1, 1), f_campo("40", 139, " " * 8), 329),
    "horas-zero": ("simples", (1, 1), f_campo("40", 147, "00"), 111),
    "cbo-inexistente": ("simples", (1, 1), f_campo("40", 149, "999999"), 337),
    "cbo-domestico": ("simples", (1, 1), f_campo("40", 149, CBO_DOMESTICO), 390),
    "nascimento-depois-de-outra-admissao": ("simples", (1, 1), f_nascimento_depois_de_outra_admissao, 443),
    "opcao-vazia": ("simples", (1, 1), f_campo("40", 155, "0" * 8), 57),
    "movimento-dia-inexistente": ("simples", (1, 1), f_campo("40", 165, lambda l, c: "3102" + l[168:172]), 212),
    "opcao-antes-admissao": ("simples", (1, 1), f_campo("40", 155, lambda l, c: data(
        c.vinculo.admissao - datetime.timedelta(days=1))), 59),
    "saque-inexistente": ("simples", (1, 1), f_campo("40", 173, "99 "), 30),
    "saque-de-outra-movimentacao": ("simples", (1, 1), f_campo("40", 173, "04 "), 480),
    "aviso-invalido": ("simples", (1, 1), f_campo("40", 176, "4"), 80),
    "reposicao": ("simples", (1, 1), f_campo("40", 185, "X"), 115),
    "aviso-indenizado-sem-valor": ("simples", (1, 1), f_campo("40", 176, "2"), 391),
    "remuneracao-abaixo-do-minimo": ("simples", (1, 1), f_campo("40", 224, centavos(50)), 448),
    "remuneracao-nao-numerica": ("simples", (1, 1), f_campo("40", 224, "00000000001234X"), 11),
    "pensao-p-com-valor": ("simples", (1, 1), f_campo("40", 254, "P01000" + centavos(10000)), 334),
    "pensao-v-com-percentual": ("simples", (1, 1), f_campo("40", 254, "V01000" + centavos(10000)), 335),
    "banco-sem-agencia": ("simples", (1, 1), f_campo("40", 286, "001" + "0000" + numero(123, 13)), 22),
    "conta-sem-banco": ("simples", (1, 1), f_campo("40", 286, "000" + "1234" + numero(123, 13)), 31),
    "brancos-vinculo": ("simples", (1, 1), f_campo("40", 330, "X"), 9),
    "sem-asterisco": ("simples", (1, 1), f_campo("40", 360, "X"), 211),
    # balance complements (43 to 45)
    "complemento-vazio": ("complemento", (1, 1), f_pares(lambda p, c: []), 360),
    "complemento-lacuna": ("complemento", (1, 1), f_pares(lambda p, c: [p[0], (0, 0), p[2]]), 361),
    "competencia-repetida": ("complemento", (1, 1), f_pares(lambda p, c: [p[0], p[1], (p[1][0], p[2][1])]), 292),
    "competencia-mes-invalido": ("complemento", (1, 1), f_pares(lambda p, c: [p[0], p[1], (p[2][0] // 100 * 100 + 13,
                                                                                           p[2][1])]), 34),
    "competencia-antes-da-opcao": ("complemento", (1, 1), f_pares(lambda p, c: [(anomes(meses(c.vinculo.opcao) - 1),
                                                                                 p[0][1]), p[1], p[2]]), 395),
    "competencia-depois-do-movimento": ("complemento", (1, 1), f_pares(
        lambda p, c: [p[0], p[1], (anomes(meses(c.vinculo.data_movimento) + 1), p[2][1])]), 411),
    "competencia-sem-valor": ("complemento", (1, 1), f_pares(lambda p, c: [p[0], p[1], (p[2][0], 0)]), 356),
    "complemento-vinculo-a-termo": ("complemento", (1, 1), f_complemento_i3, 277),
    "zeros-complemento": ("complemento", (1, 1), f_campo("43", 18, "1"), 13),
    "brancos-complemento": ("complemento", (1, 1), f_campo("43", 350, "X"), 9),
    # trailer (90)
    "noves-trailer": (None, (1, 1), f_campo("90", 20, "8", "arquivo"), 10),
    "brancos-trailer": (None, (1, 1), f_campo("90", 100, "X", "arquivo"), 9),
}


# ----------------------------------------------------------------------------- self-check


def verificar(caminho):
    """Conferência do arquivo sem a base: tamanho, estrutura, ordem e dígitos verificadores."""
    achados = []
    with open(caminho, encoding="cp1252", errors="replace", newline="") as arquivo:
        linhas = arquivo.read().split("\n")
    linhas = [l[:-1] if l.endswith("\r") else l for l in linhas]
    while linhas and not linhas[-1]:
        linhas.pop()
    if len(linhas) < 4 or [l[:2] for l in linhas[:3]] != ["00", "10", "40"] or linhas[-1][:2] != "90":
        achados.append((0, "estrutura: 00, 10, 40 ... 90, ao menos 4 linhas"))
    empresa_anterior = None
    empresa_atual = None
    vinculo_anterior = None
    vinculo_atual = None
    competencias = {}
    tipos_validos = ("00", "10", "40", "43", "44", "45", "90")
    for n, l in enumerate(linhas, start=1):
        tipo = l[:2]
        if len(l) != TAMANHO:
            achados.append((n, f"{len(l)} caracteres"))
            continue
        if l[-1] != "*":
            achados.append((n, "sem * na coluna 360"))
        if tipo not in tipos_validos:
            achados.append((n, f"tipo de registro {tipo}"))
            continue
        proximo = linhas[n][:2] if n < len(linhas) else None
        if tipo == "10" and proximo != "40":
            achados.append((n + 1, "10 sem 40 em seguida"))
        if tipo in ("00", "90") and ((tipo == "00") != (n == 1) or (tipo == "90") != (n == len(linhas))):
            achados.append((n, f"{tipo} fora do lugar"))
        if tipo == "00":
            if not inscricao_valida(l[54], l[55:69]):
                achados.append((n, "inscrição do responsável"))
            if l[53] != "2":
                achados.append((n, "tipo de remessa"))
        elif tipo == "10":
            if not inscricao_valida(l[2], l[3:17]):
                achados.append((n, "inscrição da empresa"))
            chave = int(l[2:17]) if l[2:17].isdigit() else -1
            if empresa_anterior is not None and chave < empresa_anterior:
                achados.append((n, "empresas fora de ordem"))
            elif chave == empresa_anterior:
                achados.append((n, "empresa repetida"))
            empresa_anterior = chave
            empresa_atual = l[2:17]
            vinculo_anterior = None
        elif tipo == "40":
            if l[2:17] != empresa_atual:
                achados.append((n, "vínculo fora da sua empresa"))
            if not pis_valido(l[32:43]):
                achados.append((n, "PIS"))
            if l[274:285] != "0" * 11 and not cpf_valido(l[274:285]):
                achados.append((n, "CPF"))
            if l[17] == "1" and not cnpj_valido(l[18:32]):
                achados.append((n, "CNPJ do tomador"))
            try:
                adm = datetime.datetime.strptime(l[43:51], "%d%m%Y").date()
            except ValueError:
                achados.append((n, "data de admissão"))
                adm = datetime.date(1, 1, 1)
            if datetime.date(1, 1, 1) < adm < datetime.date(1900, 1, 2):
                achados.append((n, "admissão antes de 1900"))
            chave = (l[32:43], adm, l[51:53])
            if vinculo_anterior is not None and chave < vinculo_anterior:
                achados.append((n, "vínculos fora de ordem"))
            elif chave == vinculo_anterior:
                achados.append((n, "vínculo repetido"))
            vinculo_anterior = chave
            vinculo_atual = (l[2:17], l[32:53])
            competencias = {}
        elif tipo in ("43", "44", "45"):
            if vinculo_atual != (l[2:17], l[32:53]):
                achados.append((n, "complemento de outro vínculo"))
            vistas = competencias.setdefault(tipo, set())
            for p in range(14):
                c = l[53 + 21 * p: 59 + 21 * p]
                if c != "000000" and c in vistas:
                    achados.append((n, f"competência {c} repetida"))
                vistas.add(c)
        elif tipo == "90" and l[2:53] != "9" * 51:
            achados.append((n, "noves do fechamento"))
    return achados


# ----------------------------------------------------------------------------- main


def ler_data(valor):
    try:
        return datetime.datetime.strptime(valor, "%d%m%Y").date()
    except ValueError:
        raise argparse.ArgumentTypeError(f"data inválida: {valor} (use DDMMAAAA)")


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--saida", default="-",
                            help="o arquivo a gravar (por exemplo TORV.RE); sem ele, ou com -, a saída padrão")
    argumentos.add_argument("--empresas", type=int, default=3, help="quantas empresas (padrão 3)")
    argumentos.add_argument("--vinculos", type=int, default=4, help="quantos vínculos por empresa (padrão 4)")
    argumentos.add_argument("--semente", type=int, default=1, help="a semente: a mesma semente dá o mesmo arquivo")
    argumentos.add_argument("--pagamento", type=ler_data, default=ler_data(PAGAMENTO_PADRAO),
                            help=f"a data de pagamento do recolhimento, DDMMAAAA (padrão {PAGAMENTO_PADRAO})")
    argumentos.add_argument("--complementos", type=float, default=0.2,
                            help="a fração dos vínculos que podem ter complemento de saldo e o têm (padrão 0.2)")
    argumentos.add_argument("--variante", type=int, default=0,
                            help="1, 2, ...: o mesmo arquivo com nomes, rescisões, uma empresa e um vínculo novo "
                                 "mudados")
    argumentos.add_argument("--responsavel-e-empresa", action="store_true",
                            help="o responsável (00) é a primeira empresa do arquivo, com a sua inscrição")
    argumentos.add_argument("--falha", choices=sorted(FALHAS), help="o defeito a pôr no arquivo")
    argumentos.add_argument("--vinculo", type=int, default=1,
                            help="o vínculo defeituoso, na ordem do arquivo: 1 o primeiro, -1 o último")
    argumentos.add_argument("--falhas", action="store_true", help="lista os defeitos e os códigos que dão")
    argumentos.add_argument("--verificar", metavar="ARQUIVO", help="confere um arquivo em vez de gerar")
    opcoes = argumentos.parse_args()

    if opcoes.falhas:
        for nome, (_, _, _, codigo) in sorted(FALHAS.items()):
            print(f"{nome}\t{codigo:04d}")
        return 0
    if opcoes.verificar:
        achados = verificar(opcoes.verificar)
        for linha, descricao in achados:
            print(f"{linha}\t{descricao}")
        return 1 if achados else 0
    if opcoes.empresas < 1 or opcoes.vinculos < 1 or opcoes.variante < 0:
        argumentos.error("--empresas e --vinculos precisam ser ao menos 1, --variante não pode ser negativa")
    if opcoes.pagamento not in set(dias_uteis(opcoes.pagamento.year, opcoes.pagamento.year)):
        argumentos.error(f"{data(opcoes.pagamento)} não é dia útil; escolha outra --pagamento")

    perfil, minimo, falhar, codigo = FALHAS[opcoes.falha] if opcoes.falha else (None, (1, 1), None, 0)
    if opcoes.empresas < minimo[0] or opcoes.vinculos < minimo[1]:
        argumentos.error(f"a falha {opcoes.falha} precisa de ao menos {minimo[0]} empresa(s) com "
                         f"{minimo[1]} vínculo(s)")

    gerador = Gerador(opcoes.semente, opcoes.pagamento, opcoes.complementos)
    empresas = gerador.gerar(opcoes.empresas, opcoes.vinculos)
    ordenar(empresas)
    mudancas = aplicar_variante(gerador, empresas, opcoes.variante) if opcoes.variante else []
    ordenar(empresas)
    if opcoes.responsavel_e_empresa:
        primeira = empresas[0]
        gerador.responsavel_.tipo, gerador.responsavel_.inscricao = primeira.tipo, primeira.inscricao
        gerador.responsavel_.razao = primeira.razao[:30].strip()

    contexto = None
    if opcoes.falha:
        # A CNPJ employer's bond: a household's bonds cannot be made plain.
        todos = [v for e in empresas for v in e.vinculos if not e.domestica]
        if not todos or not -len(todos) <= opcoes.vinculo <= len(todos) or opcoes.vinculo == 0:
            argumentos.error(f"--vinculo fora de 1 a {len(todos)} (ou -1 a -{len(todos)})")
        alvo = todos[opcoes.vinculo - 1 if opcoes.vinculo > 0 else opcoes.vinculo]
        contexto = Contexto(gerador, empresas, alvo)
        if perfil:
            gerador.tornar_simples(alvo, contexto.empresa, complemento=perfil == "complemento")

    linhas = montar(gerador.responsavel_, empresas, data(opcoes.pagamento))
    rotulos = []
    if opcoes.falha:
        marcada = falhar(linhas, contexto)
        if isinstance(marcada, tuple):
            marcada, codigo = marcada
        linha = 0 if marcada is None else next(i for i, l in enumerate(linhas, start=1) if l is marcada)
        rotulos.append(f"{opcoes.falha}\t{linha}\t{codigo:04d}")
    conteudo = "".join(l.texto + "\r\n" for l in linhas).encode("cp1252")
    if opcoes.saida == "-":
        sys.stdout.buffer.write(conteudo)
        sys.stdout.buffer.flush()
        destino_rotulos = sys.stderr
    else:
        with open(opcoes.saida, "wb") as arquivo:
            arquivo.write(conteudo)
        destino_rotulos = sys.stdout
    for rotulo in rotulos + mudancas:
        print(rotulo, file=destino_rotulos)
    return 0


if __name__ == "__main__":
    sys.exit(main())
