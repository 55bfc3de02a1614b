// The generator of synthetic payroll files (tools/gerar_folha.py) against torvcli folha importar:
// the valid file of several sizes imports whole, each labelled fault is reported by the import at
// the line and with the code of its label and nowhere else, a variant imported over the base
// updates what it says it changed, the same seed gives the same file, and the generator's own
// check points at the line of a fault.
#include "ApoioCli.h"
#include "BaseTeste.h"

#include "unSistema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace
{

struct TSaidaGerador {
    int codigo = -1;
    QString saida;
    QString erro;
};

TSaidaGerador RodarGerador(const QStringList &argumentos)
{
    QProcess processo;
    processo.start(QStringLiteral("python3"),
                   QStringList{QStringLiteral(TORV_SOURCE_DIR "/tools/gerar_folha.py")} + argumentos);
    TSaidaGerador s;
    if (!processo.waitForFinished(120000))
        return s;
    s.codigo = processo.exitCode();
    s.saida = QString::fromUtf8(processo.readAllStandardOutput());
    s.erro = QString::fromUtf8(processo.readAllStandardError());
    return s;
}

// The findings printed by the import, as "line:code".
QStringList Achados(const QString &saida)
{
    static const QRegularExpression linha(QStringLiteral("^linha (\\d+)\\t(\\d{4})\\t"),
                                          QRegularExpression::MultilineOption);
    QStringList achados;
    for (auto i = linha.globalMatch(saida); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        achados << m.captured(1) + QLatin1Char(':') + m.captured(2);
    }
    return achados;
}

// The generator's lines of a file, decoded from Windows-1252; empty when it cannot be read.
QStringList LinhasArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder cp1252("windows-1252");
    const QString texto = cp1252(arquivo.readAll());
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

class FolhaGerador : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        TBaseTeste::TearDown();
    }

    QString Arquivo(const QString &nome = QStringLiteral("TORV.RE")) const { return Pasta() + QLatin1Char('/') + nome; }

    // The sample index package: its business days and pro-rata window (10/06/2025 to 09/07/2025)
    // hold the generator's default payment date, and its indices price the complements stored.
    void ImportarIndices() const
    {
        const TSaidaTorvcli e = RodarTorvcli(Pasta(), {QStringLiteral("indices"), QStringLiteral("importar"),
                                                       QStringLiteral(TORV_TEST_DATA "/indices/IND_TORV.ZIP")});
        ASSERT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erro.toStdString();
    }

    TSaidaTorvcli Importar(const QString &arquivo) const
    {
        return RodarTorvcli(Pasta(), {QStringLiteral("folha"), QStringLiteral("importar"), arquivo});
    }

    // Keeps the database as it is now, to start each case of a table from it again.
    void GuardarBase() const
    {
        QFile::remove(Modelo());
        ASSERT_TRUE(QFile::copy(Pasta() + QStringLiteral("/BD/TORV.FDB"), Modelo()));
    }
    void RestaurarBase() const
    {
        const QString base = Pasta() + QStringLiteral("/BD/TORV.FDB");
        QFile::remove(base);
        ASSERT_TRUE(QFile::copy(Modelo(), base));
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
    }
    QString Modelo() const { return Pasta() + QStringLiteral("/modelo.fdb"); }

    // One value of the register, read through a connection of this process.
    QString Valor(const QString &sql) const
    {
        EXPECT_TRUE(Sistema::AbrirBaseDados());
        const TResultadoPtr r = Banco().OpenQuery(sql);
        const QString valor = r->Vazio() ? QStringLiteral("<nenhum>") : r->Campo(0).AsString().trimmed();
        Sistema::FecharBaseDados();
        return valor;
    }
};

// ------------------------------------------------------------------------------ valid files

TEST_F(FolhaGerador, ArquivoValidoDeVariosTamanhosImportaInteiro)
{
    struct TCaso {
        int empresas;
        int vinculos;
        const char *semente;
        const char *complementos;
        int domesticos;          // bonds of category 6 under a CEI
        bool responsavelEmpresa; // the responsible party is the first employer
    };
    // One bond alone; every bond that may have complements with them; employers past the
    // twentieth, which include CEI employers and a household with its domestic bonds; a
    // responsible party that is an employer too.
    const TCaso casos[] = {{1, 1, "1", "0", 0, false},
                           {3, 4, "2", "1", 0, false},
                           {21, 2, "3", "0.3", 2, false},
                           {2, 30, "4", "0.5", 0, true}};
    ImportarIndices();
    GuardarBase();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.empresas << " x " << caso.vinculos);
        RestaurarBase();
        const TSaidaGerador g = RodarGerador(
            QStringList{QStringLiteral("--saida"), Arquivo(), QStringLiteral("--empresas"),
                        QString::number(caso.empresas), QStringLiteral("--vinculos"), QString::number(caso.vinculos),
                        QStringLiteral("--semente"), QLatin1String(caso.semente), QStringLiteral("--complementos"),
                        QLatin1String(caso.complementos)} +
            (caso.responsavelEmpresa ? QStringList{QStringLiteral("--responsavel-e-empresa")} : QStringList{}));
        ASSERT_EQ(g.codigo, 0) << g.erro.toStdString();
        EXPECT_TRUE(g.saida.isEmpty()) << g.saida.toStdString();

        const TSaidaTorvcli e = Importar(Arquivo());
        EXPECT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erro.toStdString();
        EXPECT_TRUE(Achados(e.saida).isEmpty()) << e.saida.toStdString();
        EXPECT_TRUE(e.saida.startsWith(QStringLiteral("Empresas incluídas: %1\tEmpresas alteradas: 0\tVínculos "
                                                      "incluídos: %2\tVínculos alterados: 0\t")
                                           .arg(caso.empresas)
                                           .arg(caso.empresas * caso.vinculos)))
            << e.saida.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO")),
                  QString::number(caso.empresas * caso.vinculos));
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_CATEGORIA = 6 "
                                       "AND NU_TIPO_INSO_EMPRA = 2")),
                  QString::number(caso.domesticos));
        // One row is the responsible party: an employer too ("A") only when the file says so.
        EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(IC_ESTADO_EMPRESA) FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA "
                                       "IN ('R', 'A')")),
                  caso.responsavelEmpresa ? QStringLiteral("A") : QStringLiteral("R"));
    }
}

TEST_F(FolhaGerador, VarianteAlteraOQueDizEIncluiUmVinculo)
{
    const QStringList base = {QStringLiteral("--empresas"), QStringLiteral("2"),         QStringLiteral("--vinculos"),
                              QStringLiteral("60"),         QStringLiteral("--semente"), QStringLiteral("5")};
    ImportarIndices();
    ASSERT_EQ(RodarGerador(QStringList{QStringLiteral("--saida"), Arquivo()} + base).codigo, 0);
    ASSERT_EQ(Importar(Arquivo()).codigo, 0);

    const QString variante = Arquivo(QStringLiteral("variante/TORV.RE"));
    ASSERT_TRUE(QDir().mkpath(Pasta() + QStringLiteral("/variante")));
    const TSaidaGerador g = RodarGerador(
        QStringList{QStringLiteral("--saida"), variante, QStringLiteral("--variante"), QStringLiteral("1")} + base);
    ASSERT_EQ(g.codigo, 0) << g.erro.toStdString();
    const TSaidaTorvcli e = Importar(variante);
    ASSERT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erro.toStdString();
    EXPECT_TRUE(e.saida.startsWith(QStringLiteral(
        "Empresas incluídas: 0\tEmpresas alteradas: 2\tVínculos incluídos: 1\tVínculos alterados: 120\t")))
        << e.saida.toStdString();

    // Each change the generator announced is what the register now holds, as the file says it.
    const QStringList linhas = LinhasArquivo(variante);
    const auto linha40 = [&linhas](const QString &pis, const QString &admissao) {
        for (const QString &l : linhas)
            if (l.startsWith(QLatin1String("40")) && l.mid(32, 11) == pis && l.mid(43, 8) == admissao)
                return l;
        return QString();
    };
    QSet<QString> tipos;
    for (const QString &mudanca : g.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        SCOPED_TRACE(mudanca.toStdString());
        const QStringList c = mudanca.split(QLatin1Char('\t'));
        ASSERT_EQ(c.size(), 7);
        ASSERT_EQ(c[0], QStringLiteral("variante"));
        tipos << c[1];
        const QString chave = QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2").arg(c[2], c[3]);
        if (c[1] == QLatin1String("empresa")) {
            const QString nome = [&] {
                for (const QString &l : linhas)
                    if (l.startsWith(QLatin1String("10")) && l.mid(2, 15) == c[2] + c[3])
                        return l.mid(53, 40).trimmed();
                return QString();
            }();
            EXPECT_TRUE(nome.contains(QStringLiteral(" NOVA 01"))) << nome.toStdString();
            EXPECT_EQ(Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE ") + chave), nome);
            continue;
        }
        const QString l = linha40(c[4], c[5]);
        ASSERT_FALSE(l.isEmpty());
        const QString vinculo = chave + QStringLiteral(" AND NU_PIS = %1 AND NU_CATEGORIA = %2 AND "
                                                       "DT_ADMISSAO_VINCULO = '%3-%4-%5'")
                                            .arg(c[4], c[6], c[5].mid(4, 4), c[5].mid(2, 2), c[5].left(2));
        if (c[1] == QLatin1String("nome"))
            EXPECT_EQ(Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + c[4]),
                      l.mid(53, 70).trimmed());
        else if (c[1] == QLatin1String("rescisao"))
            EXPECT_EQ(Valor(QStringLiteral("SELECT CAST(VR_REMUNERACAO_RESCISAO * 100 AS BIGINT) || ' ' || "
                                           "CAST(VR_DISSIDIO * 100 AS BIGINT) FROM SFGTBG06_INFORMACAO_RESCISAO "
                                           "WHERE ") +
                            vinculo),
                      QStringLiteral("%1 %2").arg(l.mid(223, 15).toLongLong()).arg(l.mid(193, 15).toLongLong()));
        else
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + vinculo),
                      QStringLiteral("1"));
    }
    EXPECT_EQ(tipos, (QSet<QString>{QStringLiteral("nome"), QStringLiteral("rescisao"), QStringLiteral("empresa"),
                                    QStringLiteral("novo")}));
}

TEST_F(FolhaGerador, MesmaSementeMesmoArquivoEmLinhasDe360ComCrLf)
{
    const QStringList tamanho = {QStringLiteral("--empresas"), QStringLiteral("4"), QStringLiteral("--vinculos"),
                                 QStringLiteral("7")};
    const auto gerar = [&](const QString &nome, const QString &semente) {
        EXPECT_EQ(
            RodarGerador(QStringList{QStringLiteral("--saida"), Arquivo(nome), QStringLiteral("--semente"), semente} +
                         tamanho)
                .codigo,
            0);
        QFile arquivo(Arquivo(nome));
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    };
    const QByteArray a = gerar(QStringLiteral("a.re"), QStringLiteral("8"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(gerar(QStringLiteral("b.re"), QStringLiteral("8")), a);
    EXPECT_NE(gerar(QStringLiteral("c.re"), QStringLiteral("9")), a);

    EXPECT_FALSE(a.contains("\n\n"));
    EXPECT_EQ(a.count("\r\n"), a.count('\n'));
    const QStringList linhas = LinhasArquivo(Arquivo(QStringLiteral("a.re")));
    for (const QString &l : linhas) {
        EXPECT_EQ(l.size(), 360) << l.toStdString();
        EXPECT_TRUE(l.endsWith(QLatin1Char('*'))) << l.toStdString();
    }
    EXPECT_EQ(RodarGerador({QStringLiteral("--verificar"), Arquivo(QStringLiteral("a.re"))}).codigo, 0);
}

// ------------------------------------------------------------------------------ faults

// Every fault the generator knows, by rule family: the import reports it at the labelled line
// with the labelled code, and nothing elsewhere, as the rest of the file is valid.
const char *const kFalhas[] = {
    // structure
    "tres-linhas", "sem-trailer", "tipo-registro", "dez-seguido-de-dez",
    // order and keys of the records
    "empresas-decrescentes", "empresa-repetida", "pis-decrescente", "vinculo-repetido", "complemento-outro-pis",
    "vinculo-outra-empresa",
    // keys
    "pis-digito", "pis-nao-numerico", "inscricao-empresa", "cnpj-responsavel", "tipo-inscricao", "admissao-antes-1900",
    "admissao-ilegivel", "categoria-nao-numerica",
    // responsible party
    "tipo-remessa", "pagamento-nao-util", "pagamento-fora-da-vigencia", "pagamento-vazio", "pagamento-ilegivel",
    "telefone-responsavel", "contato", "email", "brancos-responsavel",
    // employer
    "razao-social", "cep-empresa", "cep-nao-numerico", "uf-inexistente", "ddd-empresa", "cnae-inexistente",
    "fpas-inexistente", "zeros-empresa", "brancos-empresa",
    // worker and bond
    "nome-trabalhador", "categoria-inexistente", "cpf-digito", "ctps-repetida", "sexo", "grau-instrucao",
    "nascimento-ilegivel", "nascimento-vazio", "nascimento-depois-de-outra-admissao", "opcao-vazia",
    "movimento-dia-inexistente", "horas-zero", "cbo-inexistente", "cbo-domestico", "opcao-antes-admissao",
    "saque-inexistente", "saque-de-outra-movimentacao", "aviso-invalido", "reposicao", "aviso-indenizado-sem-valor",
    "remuneracao-abaixo-do-minimo", "remuneracao-nao-numerica", "pensao-p-com-valor", "pensao-v-com-percentual",
    "banco-sem-agencia", "conta-sem-banco", "brancos-vinculo", "sem-asterisco",
    // balance complements
    "complemento-vazio", "complemento-lacuna", "competencia-repetida", "competencia-mes-invalido",
    "competencia-antes-da-opcao", "competencia-depois-do-movimento", "competencia-sem-valor",
    "complemento-vinculo-a-termo", "zeros-complemento", "brancos-complemento",
    // trailer
    "noves-trailer", "brancos-trailer"};

// Findings on the labelled line other than the labelled one, which the fault brings with it.
const QHash<QString, QStringList> kAcompanhantes = {
    // A category outside the table has no withdrawal combination either.
    {QStringLiteral("categoria-inexistente"), {QStringLiteral("0480")}}};

class FolhaGeradorFalha : public FolhaGerador, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        FolhaGerador::SetUp();
        // Only the pro-rata window of the sample package matters to a file that is never stored.
        ASSERT_TRUE(Sistema::AbrirBaseDados());
        Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2025-06-01', "
                                "'2025-06-10', 0.01, 0.02, 0.03)"));
        Sistema::FecharBaseDados();
    }
};

TEST_P(FolhaGeradorFalha, ImportacaoRegistraOCodigoNaLinhaDoRotulo)
{
    const QString falha = QLatin1String(GetParam());
    // The chosen bond first, then the last one, which lies under another employer.
    for (const char *vinculo : {"1", "-1"}) {
        SCOPED_TRACE(vinculo);
        const TSaidaGerador g = RodarGerador({QStringLiteral("--saida"), Arquivo(), QStringLiteral("--falha"), falha,
                                              QStringLiteral("--vinculo"), QLatin1String(vinculo)});
        ASSERT_EQ(g.codigo, 0) << g.erro.toStdString();
        const QStringList rotulo = g.saida.trimmed().split(QLatin1Char('\t'));
        ASSERT_EQ(rotulo.size(), 3) << g.saida.toStdString();
        EXPECT_EQ(rotulo[0], falha);

        const TSaidaTorvcli e = Importar(Arquivo());
        EXPECT_EQ(e.codigo, 1) << e.saida.toStdString() << e.erro.toStdString();
        QStringList esperados = {rotulo[1] + QLatin1Char(':') + rotulo[2]};
        for (const QString &outro : kAcompanhantes.value(falha))
            esperados << rotulo[1] + QLatin1Char(':') + outro;
        QStringList achados = Achados(e.saida);
        achados.sort();
        esperados.sort();
        EXPECT_EQ(achados, esperados) << e.saida.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO")), QStringLiteral("0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Familias, FolhaGeradorFalha, ::testing::ValuesIn(kFalhas),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string nome = info.param;
                             for (char &c : nome)
                                 if (c == '-')
                                     c = '_';
                             return nome;
                         });

TEST_F(FolhaGerador, TodaFalhaDoGeradorEstaNaTabela)
{
    const TSaidaGerador g = RodarGerador({QStringLiteral("--falhas")});
    ASSERT_EQ(g.codigo, 0) << g.erro.toStdString();
    QSet<QString> doGerador;
    for (const QString &linha : g.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        doGerador << linha.section(QLatin1Char('\t'), 0, 0);
    QSet<QString> daTabela;
    for (const char *falha : kFalhas)
        daTabela << QLatin1String(falha);
    EXPECT_EQ(doGerador, daTabela);
}

// The generator's own check, without the database, finds the faults of order, structure and
// check digits at the labelled line.
TEST_F(FolhaGerador, VerificacaoApontaALinhaDoDefeito)
{
    const char *const falhas[] = {"pis-digito",
                                  "cnpj-responsavel",
                                  "inscricao-empresa",
                                  "pis-decrescente",
                                  "empresas-decrescentes",
                                  "empresa-repetida",
                                  "vinculo-repetido",
                                  "complemento-outro-pis",
                                  "vinculo-outra-empresa",
                                  "dez-seguido-de-dez",
                                  "tipo-registro",
                                  "sem-asterisco",
                                  "tipo-remessa",
                                  "noves-trailer",
                                  "competencia-repetida",
                                  "admissao-antes-1900",
                                  "cpf-digito",
                                  "sem-trailer"};
    for (const char *falha : falhas) {
        SCOPED_TRACE(falha);
        const TSaidaGerador g =
            RodarGerador({QStringLiteral("--saida"), Arquivo(), QStringLiteral("--falha"), QLatin1String(falha)});
        ASSERT_EQ(g.codigo, 0) << g.erro.toStdString();
        const QString linha = g.saida.section(QLatin1Char('\t'), 1, 1);
        const TSaidaGerador v = RodarGerador({QStringLiteral("--verificar"), Arquivo()});
        EXPECT_EQ(v.codigo, 1);
        EXPECT_TRUE(v.saida.startsWith(linha + QLatin1Char('\t')) ||
                    v.saida.contains(QLatin1Char('\n') + linha + QLatin1Char('\t')))
            << v.saida.toStdString();
    }
}

} // namespace
