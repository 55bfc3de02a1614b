#include "GeradorCadastro.h"

#include "unExcecoes.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unTDBUtils.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <iostream>

namespace
{

// Every inscription is a CNPJ of 14 digits: an 8-digit root, branch 0001 and its two check
// digits. The responsible party takes number 0, the employers 1..n.
constexpr qint64 kRaizCnpj = 10000000;
constexpr int kPassoRaiz = 4567;
// PIS of 11 digits, one per bond: a 10-digit base inside the range the program accepts, and its
// check digit.
constexpr qint64 kBasePis = 1200000000;
constexpr int kPassoPis = 7;
// The bank's numbers of the employers' and the workers' accounts.
constexpr qint64 kBaseEmpresaBanco = 700000000;
constexpr qint64 kBaseEmpregadoBanco = 900000000;
// The same seed gives the same register.
constexpr int kSemente = 20240601;

const QStringList kPrenomes = {
    QStringLiteral("ANA"),      QStringLiteral("ANTÔNIO"),  QStringLiteral("BEATRIZ"), QStringLiteral("BRUNO"),
    QStringLiteral("CARLOS"),   QStringLiteral("CLÁUDIA"),  QStringLiteral("DANIEL"),  QStringLiteral("FÁBIO"),
    QStringLiteral("FERNANDA"), QStringLiteral("GABRIEL"),  QStringLiteral("HELENA"),  QStringLiteral("JOÃO"),
    QStringLiteral("JOSÉ"),     QStringLiteral("JÚLIA"),    QStringLiteral("LUCAS"),   QStringLiteral("MARIA"),
    QStringLiteral("MÁRCIO"),   QStringLiteral("PATRÍCIA"), QStringLiteral("RAFAEL"),  QStringLiteral("SÉRGIO"),
    QStringLiteral("TATIANE"),  QStringLiteral("VINÍCIUS"),
};

const QStringList kSobrenomes = {
    QStringLiteral("ALMEIDA"),   QStringLiteral("ARAÚJO"),  QStringLiteral("BARBOSA"),   QStringLiteral("CARDOSO"),
    QStringLiteral("CARVALHO"),  QStringLiteral("CASTRO"),  QStringLiteral("CONCEIÇÃO"), QStringLiteral("CORREIA"),
    QStringLiteral("COSTA"),     QStringLiteral("DIAS"),    QStringLiteral("FERREIRA"),  QStringLiteral("GOMES"),
    QStringLiteral("GONÇALVES"), QStringLiteral("LIMA"),    QStringLiteral("MARTINS"),   QStringLiteral("MELO"),
    QStringLiteral("OLIVEIRA"),  QStringLiteral("PEREIRA"), QStringLiteral("RIBEIRO"),   QStringLiteral("ROCHA"),
    QStringLiteral("SANTOS"),    QStringLiteral("SILVA"),   QStringLiteral("SOUZA"),     QStringLiteral("TEIXEIRA"),
};

const QStringList kRamos = {
    QStringLiteral("COMÉRCIO DE ALIMENTOS"),
    QStringLiteral("TRANSPORTES"),
    QStringLiteral("CONSTRUTORA"),
    QStringLiteral("SERVIÇOS GERAIS"),
    QStringLiteral("INDÚSTRIA METALÚRGICA"),
    QStringLiteral("PADARIA"),
    QStringLiteral("CLÍNICA MÉDICA"),
    QStringLiteral("ESCOLA"),
    QStringLiteral("CONFECÇÕES"),
};

// A PSQL expression picking item MOD(expressao, n) of a list of texts.
QString Escolher(const QString &expressao, const QStringList &lista)
{
    QString sql = QStringLiteral("DECODE(MOD(") + expressao + QStringLiteral(", ") +
                  TUtilitarios::SqlInteiro(static_cast<int>(lista.size())) + QStringLiteral(")");
    for (int i = 0; i < lista.size(); ++i)
        sql += QStringLiteral(", ") + QString::number(i) + QStringLiteral(", ") + TUtilitarios::SqlTexto(lista[i]);
    return sql + QLatin1Char(')');
}

// A PSQL sub-function of a block: the modulo-11 check digit of a number, weights 2 to 9 from its
// rightmost digit, 0 for a remainder below 2. Both CNPJ digits and the PIS digit are this one.
const QString kFuncaoDigito = QStringLiteral("  DECLARE FUNCTION DIGITO(NUMERO BIGINT) RETURNS SMALLINT AS\n"
                                             "    DECLARE resto BIGINT;\n"
                                             "    DECLARE soma INTEGER = 0;\n"
                                             "    DECLARE peso SMALLINT = 2;\n"
                                             "  BEGIN\n"
                                             "    resto = NUMERO;\n"
                                             "    WHILE (resto > 0) DO\n"
                                             "    BEGIN\n"
                                             "      soma = soma + MOD(resto, 10) * peso;\n"
                                             "      resto = resto / 10;\n"
                                             "      peso = IIF(peso = 9, 2, peso + 1);\n"
                                             "    END\n"
                                             "    RETURN IIF(MOD(soma, 11) < 2, 0, 11 - MOD(soma, 11));\n"
                                             "  END\n");

// The PSQL statements that set insc to the CNPJ of employer number e (0: the responsible party),
// through the variable base, in a block that declares DIGITO.
QString Inscricao(const QString &e)
{
    return QStringLiteral("    base = (%1 + %2 * %3) * 10000 + 1;\n"
                          "    base = base * 10 + DIGITO(base);\n"
                          "    insc = base * 10 + DIGITO(base);\n")
        .arg(TUtilitarios::SqlInteiroLongo(kRaizCnpj), e, TUtilitarios::SqlInteiro(kPassoRaiz));
}

// The responsible party and the employers.
QString BlocoEmpresas(const TTamanhoCadastro &tamanho)
{
    return QStringLiteral(
               "EXECUTE BLOCK AS\n"
               "  DECLARE e INTEGER = 0;\n"
               "  DECLARE n INTEGER = %1;\n"
               "  DECLARE insc BIGINT;\n"
               "  DECLARE base BIGINT;\n"
               "  DECLARE razao VARCHAR(100);\n"
               "  DECLARE logradouro VARCHAR(100);\n"
               "%8"
               "BEGIN\n"
               "  WHILE (e <= n) DO\n"
               "  BEGIN\n"
               "%2"
               "    razao = IIF(e = 0, %3, %4 || ' ' || %5 || ' ' || LPAD(CAST(e AS VARCHAR(6)), 4, '0') || ' LTDA');\n"
               "    logradouro = 'RUA ' || %6 || ', ' || (e + 10);\n"
               "    INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, "
               "NU_INSS,\n"
               "        NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE,\n"
               "        NO_CONTATO, IC_ESTADO_EMPRESA)\n"
               "      VALUES (1, :insc, 1, 'SP', 3550308, 1, :razao, :logradouro, 'CENTRO',\n"
               "        1000000 + :e, 'SÃO PAULO', 11, 30000000 + :e, %7, IIF(:e = 0, 'R', 'E'));\n"
               "    e = e + 1;\n"
               "  END\n"
               "END")
        .arg(TUtilitarios::SqlInteiro(tamanho.empresas), Inscricao(QStringLiteral("e")),
             TUtilitarios::SqlTexto(QStringLiteral("ESCRITÓRIO CONTÁBIL RESPONSÁVEL")),
             Escolher(QStringLiteral("e"), kRamos), Escolher(QStringLiteral("e * 7"), kSobrenomes),
             Escolher(QStringLiteral("e * 5"), kSobrenomes),
             TUtilitarios::SqlTexto(QStringLiteral("DEPARTAMENTO PESSOAL")), kFuncaoDigito);
}

// One worker per bond, the bond, its rescission row, its account rows and its name changes.
// The bonds go round the employers in turn; state, category, admission, validation and balance
// come from a fixed pseudo-random sequence.
QString BlocoVinculos(const TTamanhoCadastro &tamanho)
{
    using U = TUtilitarios;
    const QString chave = QStringLiteral("1, :insc, :pis, :cat, :adm");
    const QString colunasChave =
        QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
    const QString colunasConta =
        QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, "
                       "NU_EMPREGADO_NOLVA, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, "
                       "MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_NOLVA");
    const QString colunasAlteracao =
        colunasChave + QStringLiteral(", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                                      "NU_EMPRESA_NOLVA_ALT_CADASTRAL, NU_EMPREGADO_NOLVA_ALT_CDSTL");
    QString sql =
        QStringLiteral(
            "EXECUTE BLOCK AS\n"
            "  DECLARE j INTEGER = 1;\n"
            "  DECLARE n INTEGER = %1;\n"
            "  DECLARE empresas INTEGER = %2;\n"
            "  DECLARE s BIGINT = %3;\n"
            "  DECLARE e INTEGER;\n"
            "  DECLARE insc BIGINT;\n"
            "  DECLARE base BIGINT;\n"
            "  DECLARE pis BIGINT;\n"
            "  DECLARE cat SMALLINT;\n"
            "  DECLARE adm DATE;\n"
            "  DECLARE est SMALLINT;\n"
            "  DECLARE valido CHAR(1);\n"
            "  DECLARE prenome VARCHAR(30);\n"
            "  DECLARE sobrenome VARCHAR(30);\n"
            "  DECLARE nome VARCHAR(100);\n"
            "  DECLARE nome_banco VARCHAR(100);\n"
            "  DECLARE nolva BIGINT;\n"
            "  DECLARE nolva_empresa BIGINT;\n"
            "  DECLARE saldo NUMERIC(15,2);\n"
            "  DECLARE sorteio INTEGER;\n"
            "%12"
            "BEGIN\n"
            "  WHILE (j <= n) DO\n"
            "  BEGIN\n"
            "    e = MOD(j - 1, empresas) + 1;\n"
            "%4"
            "    pis = %5 + j * %6;\n"
            "    pis = pis * 10 + DIGITO(pis);\n"
            "    nolva = %7 + j * 10;\n"
            "    nolva_empresa = %8 + e;\n"
            "    s = MOD(s * 48271, 2147483647);\n"
            "    prenome = %9;\n"
            "    sobrenome = %10;\n"
            "    nome = prenome || ' ' || %11 || ' ' || sobrenome;\n"
            "    s = MOD(s * 48271, 2147483647);\n"
            "    sorteio = MOD(s, 100);\n"
            "    est = CASE WHEN sorteio < 55 THEN 0 WHEN sorteio < 80 THEN 1 WHEN sorteio < 93 THEN 2 ELSE 3 END;\n"
            "    sorteio = MOD(s / 100, 20);\n"
            "    cat = CASE WHEN sorteio = 0 THEN 4 WHEN sorteio = 1 THEN 7 ELSE 1 END;\n"
            "    valido = IIF(MOD(s / 2000, 20) = 0, 'S', 'N');\n"
            "    adm = DATE '2023-12-29' - MOD(s / 40000, 6000);\n"
            "    saldo = MOD(s, 2500000) / 100.00;\n")
            .arg(U::SqlInteiro(tamanho.vinculos), U::SqlInteiro(tamanho.empresas), U::SqlInteiro(kSemente),
                 Inscricao(QStringLiteral("e")), U::SqlInteiroLongo(kBasePis), U::SqlInteiro(kPassoPis),
                 U::SqlInteiroLongo(kBaseEmpregadoBanco), U::SqlInteiroLongo(kBaseEmpresaBanco),
                 Escolher(QStringLiteral("s"), kPrenomes))
            .arg(Escolher(QStringLiteral("s / 1000"), kSobrenomes),
                 Escolher(QStringLiteral("s / 100000"), kSobrenomes), kFuncaoDigito);
    // The bank keeps the worker's name without the middle name when a change is pending.
    sql += QStringLiteral(
               "    nome_banco = IIF(MOD(j, %1) = 0, prenome || ' ' || sobrenome, nome);\n"
               "    INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, IC_SEXO, DT_NASCIMENTO)\n"
               "      VALUES (:pis, 7, :nome, IIF(MOD(:s, 2) = 0, 'M', 'F'), :adm - 6570 - MOD(:s, 9000));\n"
               "    INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (%2, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO,\n"
               "        IC_AVISO_PREVIO, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO,\n"
               "        IC_VALIDACAO_VINCULO)\n"
               "      VALUES (%3, 'I1', '411005', '01', :adm, 1, 44, :est, :adm + 30 + MOD(:s, 1500), :valido);\n"
               "    INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (%2, VR_SALDO_RESCISORIO) VALUES (%3, :saldo);\n"
               "    INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (%4)\n"
               "      VALUES (%3, :nome_banco, :nolva, 1, 1, 2024, 5, :saldo, 1, :nolva_empresa);\n"
               "    IF (MOD(j, %5) = 0) THEN\n"
               "      INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (%4)\n"
               "        VALUES (%3, :nome, :nolva + 1, 2, 1, 2019, 12, 0, 1, :nolva_empresa);\n"
               "    IF (MOD(j, %1) = 0) THEN\n"
               "      INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (%6)\n"
               "        VALUES (%3, 406, :nome, 'N', :nolva_empresa, :nolva);\n"
               "    ELSE IF (MOD(j, %7) = 0) THEN\n"
               "      INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (%6)\n"
               "        VALUES (%3, 406, :nome, 'S', :nolva_empresa, :nolva);\n"
               "    IF (MOD(j, %8) = 0) THEN\n"
               "    BEGIN\n"
               "      INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (%2, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA,\n"
               "          VR_REMUNERACAO, VR_DEPOSITO) VALUES (%3, 1, 2024, 3, :saldo / 10, :saldo / 125);\n"
               "      INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (%2, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA,\n"
               "          VR_REMUNERACAO, VR_DEPOSITO) VALUES (%3, 1, 2024, 4, :saldo / 10, :saldo / 125);\n"
               "      INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (%2, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA,\n"
               "          VR_REMUNERACAO, VR_DEPOSITO) VALUES (%3, 2, 2024, 5, :saldo / 10, :saldo / 125);\n"
               "    END\n"
               "    j = j + 1;\n"
               "  END\n"
               "END")
               .arg(U::SqlInteiro(tamanho.alteracaoNome), colunasChave, chave, colunasConta,
                    U::SqlInteiro(tamanho.contaDupla), colunasAlteracao, U::SqlInteiro(tamanho.nomeConfirmado),
                    U::SqlInteiro(tamanho.complemento));
    return sql;
}

TContagemCadastro Contar(TDBUtils &banco)
{
    const TResultadoPtr r = banco.OpenQuery(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM SFGTBG02_EMPRESA) AS EMPRESAS, "
                       "(SELECT COUNT(*) FROM SFGTBG03_EMPREGADO) AS TRABALHADORES, "
                       "(SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO) AS VINCULOS, "
                       "(SELECT COUNT(*) FROM SFGTBG06_INFORMACAO_RESCISAO) AS RESCISOES, "
                       "(SELECT COUNT(*) FROM SFGTBG10_CONTA_EMPREGADO_FGTS) AS CONTAS, "
                       "(SELECT COUNT(*) FROM SFGTBG05_ALTERACAO_CADASTRAL) AS ALTERACOES, "
                       "(SELECT COUNT(*) FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE IC_CONFIRMACAO = 'N') AS PENDENTES, "
                       "(SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO) AS COMPLEMENTOS "
                       "FROM RDB$DATABASE"));
    const auto n = [&](const char *coluna) { return static_cast<int>(r->Campo(QLatin1String(coluna)).AsInteger()); };
    TContagemCadastro c;
    c.empresas = n("EMPRESAS");
    c.trabalhadores = n("TRABALHADORES");
    c.vinculos = n("VINCULOS");
    c.rescisoes = n("RESCISOES");
    c.contas = n("CONTAS");
    c.alteracoes = n("ALTERACOES");
    c.alteracoesPendentes = n("PENDENTES");
    c.complementos = n("COMPLEMENTOS");
    return c;
}

} // namespace

namespace GeradorCadastro
{

bool PrepararPasta(const QString &pasta, const QString &modelo, QString *erro)
{
    const auto falha = [&](const QString &texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    if (!QDir().mkpath(pasta + QStringLiteral("/BD")))
        return falha(QStringLiteral("não foi possível criar %1/BD").arg(pasta));
    const QString destino = pasta + QStringLiteral("/BD/TORV.FDB");
    QFile::remove(destino);
    if (!QFile::copy(modelo, destino))
        return falha(QStringLiteral("não foi possível copiar a base entregue %1").arg(modelo));
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    QFile ini(pasta + QStringLiteral("/TORC.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text) || ini.write("LOGSQL=N\n") < 0)
        return falha(QStringLiteral("não foi possível gravar %1").arg(ini.fileName()));
    return true;
}

bool Abrir(const QString &pasta)
{
    Pastas::DefinirPrograma(pasta);
    Sistema::DefinirFormatos();
    return Sistema::AbrirBaseDados();
}

void Fechar()
{
    Sistema::FecharBaseDados();
    Pastas::DefinirPrograma(QString());
}

TContagemCadastro Gerar(TDBUtils &banco, const TTamanhoCadastro &tamanho)
{
    if (tamanho.empresas < 1 || tamanho.vinculos < 1 || tamanho.contaDupla < 1 || tamanho.alteracaoNome < 1 ||
        tamanho.nomeConfirmado < 1 || tamanho.complemento < 1)
        throw EErro(QStringLiteral("Tamanho de cadastro inválido: cada número deve ser ao menos 1."));
    // The inscriptions and PIS must keep their 14 and 11 digits.
    if (tamanho.empresas > 19000 || tamanho.vinculos > 10000000)
        throw EErro(QStringLiteral("Tamanho de cadastro grande demais para as inscrições geradas."));
    TTransacao transacao(banco);
    banco.ExecSql(BlocoEmpresas(tamanho));
    banco.ExecSql(BlocoVinculos(tamanho));
    transacao.Confirmar();
    return Contar(banco);
}

QString Descrever(const TContagemCadastro &c)
{
    return QStringLiteral("cadastro: %1 empresas (com o responsável), %2 trabalhadores, %3 vínculos, %4 rescisões, "
                          "%5 contas, %6 alterações de nome (%7 a confirmar), %8 complementos")
        .arg(c.empresas)
        .arg(c.trabalhadores)
        .arg(c.vinculos)
        .arg(c.rescisoes)
        .arg(c.contas)
        .arg(c.alteracoes)
        .arg(c.alteracoesPendentes)
        .arg(c.complementos);
}

} // namespace GeradorCadastro

TCadastroSintetico::TCadastroSintetico(const QString &modelo, const TTamanhoCadastro &tamanho)
{
    if (!m_pasta.isValid()) {
        m_erro = QStringLiteral("não foi possível criar uma pasta temporária");
        return;
    }
    if (!GeradorCadastro::PrepararPasta(Pasta(), modelo, &m_erro))
        return;
    if (!GeradorCadastro::Abrir(Pasta())) {
        m_erro = QStringLiteral("não foi possível abrir a base de %1").arg(Pasta());
        return;
    }
    try {
        QElapsedTimer relogio;
        relogio.start();
        m_contagem = GeradorCadastro::Gerar(*BancoDados(), tamanho);
        m_segundos = relogio.nsecsElapsed() / 1e9;
        m_valido = true;
    } catch (const std::exception &erro) {
        m_erro = QString::fromUtf8(erro.what());
    }
}

TCadastroSintetico::~TCadastroSintetico()
{
    GeradorCadastro::Fechar();
}

std::unique_ptr<TCadastroSintetico> TCadastroSintetico::Criar(const char *programa, const QString &modelo,
                                                              const TTamanhoCadastro &tamanho)
{
    auto cadastro = std::make_unique<TCadastroSintetico>(modelo, tamanho);
    if (!cadastro->Valido()) {
        std::cerr << programa << ": " << cadastro->Erro().toStdString() << '\n';
        return nullptr;
    }
    std::cout << GeradorCadastro::Descrever(cadastro->Contagem()).toStdString() << std::endl;
    return cadastro;
}
