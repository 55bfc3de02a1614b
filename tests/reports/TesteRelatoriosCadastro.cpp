// The register's printed reports written by torvcli relatorio: every employer's name and the
// totals the database sums give, an empty register said to be empty, the options and misuses, and
// the words of the balance occurrences.
#include "ApoioCadastroRelatorios.h"
#include "ApoioCli.h"
#include "BaseTeste.h"

#include "unRelatoriosCadastro.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QProcess>

namespace
{

namespace A = ApoioCadastroRelatorios;

// Runs pdftotext with -layout, writing to standard output, and waits up to a minute. simplified()
// collapses the layout's spacing and line breaks so that tests can search for whole phrases.
QString TextoPdf(const QString &arquivo)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(leitor.waitForFinished(60000));
    EXPECT_EQ(leitor.exitCode(), 0) << "pdftotext (poppler-utils) é instalado por scripts/install-deps.sh";
    // The PDF's text may hold the "fi" ligature.
    return QString::fromUtf8(leitor.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// Fixture whose tests fill the register from ApoioCadastroRelatorios and compare torvcli's PDFs
// with totals queried from the same database.
class RelatoriosCadastro : public TBaseTeste
{
protected:
    void Preencher()
    {
        // The shared filler runs each of its statements through this fixture's Executar.
        A::Preencher([this](const QString &sql) { Executar(sql); });
    }
    // Formats the first column of the query's first row as currency, so expected totals follow
    // whatever the database sums.
    QString Moeda(const QString &sql) const
    {
        return TUtilitarios::FormatarMoeda(Banco().OpenQuery(sql)->Campo(0).AsFloat());
    }
    QString Numero(const QString &sql) const { return QString::number(Banco().OpenQuery(sql)->Campo(0).AsInteger()); }
    // The report's text as torvcli writes it (the database closed meanwhile, as the command
    // opens it itself).
    QString Relatorio(const QStringList &argumentos, int codigoEsperado = 0)
    {
        Sistema::FecharBaseDados();
        const QString pdf = Pasta() + QStringLiteral("/relatorio.pdf");
        // A stale PDF from an earlier call is removed so that a failed run cannot be read as this
        // run's report.
        QFile::remove(pdf);
        const TSaidaTorvcli s =
            RodarTorvcli(Pasta(), QStringList{QStringLiteral("relatorio")} + argumentos + QStringList{"--pdf", pdf});
        // Reopened whatever the outcome, so later queries and cases still have the database.
        EXPECT_TRUE(Sistema::AbrirBaseDados());
        EXPECT_TRUE(s.terminou);
        EXPECT_EQ(s.codigo, codigoEsperado) << s.erro.toStdString();
        // On a non-zero code the error output is returned instead, which is where callers check
        // the usage text.
        return s.codigo == 0 ? TextoPdf(pdf) : s.erro;
    }
};

// Sums of each employer's rows, taken from the database with the report's own scope.
const char *const kSomaSaldoEmpresa = "SELECT SUM(VR_SALDO_RESCISORIO) FROM SFGTBG06_INFORMACAO_RESCISAO "
                                      "WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2";
// An account counts as an occurrence when any of its three situations differs from 0, 1 and 0 for
// account, PIS and employer respectively.
const char *const kSomaOcorrencias =
    "SELECT SUM(VR_SALDO_RESCISORIO) FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE "
    "(NU_SITUACAO_CONTA_EMPREGADO <> 0 OR NU_SITUACAO_PIS <> 1 OR "
    "NU_SITUACAO_CONTA_EMPRESA <> 0) AND NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2";

TEST_F(RelatoriosCadastro, CadaRelatorioTrazAsEmpresasEOsTotaisDaBase)
{
    Preencher();
    // Type and inscription of each employer, in the order of A::kEmpresas: ALFA, BETA, GAMA.
    const QStringList empresas = {QStringLiteral("1|11222333000181"), QStringLiteral("2|123456789012"),
                                  QStringLiteral("1|12345678000195")};
    // One currency sum per employer, from a template that takes the type as %1 and the inscription
    // as %2.
    const auto porEmpresa = [&](const char *modelo) {
        QStringList somas;
        for (const QString &e : empresas) {
            const QStringList partes = e.split(QLatin1Char('|'));
            somas << Moeda(QString::fromLatin1(modelo).arg(partes[0], partes[1]));
        }
        return somas;
    };
    struct TCaso {
        const char *nome;
        QStringList empresas;
        QStringList totais;
    };
    // Alterations list only ALFA and BETA, the two employers with changes. The key report covers
    // the two guides; BETA's one worker has no key, which gives "1 trabalhador(es), 0 com chave".
    // Occurrences count 4 of the 5 accounts.
    const TCaso casos[] = {
        {"empresas",
         A::kEmpresas,
         {QStringLiteral("Empresas: 3 - Trabalhadores: ") +
          Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO")}},
        {"trabalhadores", A::kEmpresas,
         porEmpresa(kSomaSaldoEmpresa) << QStringLiteral("Saldo rescisório total: ") +
                                              Moeda(
                                                  "SELECT SUM(VR_SALDO_RESCISORIO) FROM SFGTBG06_INFORMACAO_RESCISAO")},
        {"alteracoes",
         {A::kEmpresas[0], A::kEmpresas[1]},
         {QStringLiteral("Alterações: %1 - Pendentes: %2")
              .arg(Numero("SELECT COUNT(*) FROM SFGTBG05_ALTERACAO_CADASTRAL"),
                   Numero("SELECT COUNT(*) FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE IC_CONFIRMACAO = 'N'"))}},
        {"ocorrencias-saldo", A::kEmpresas,
         porEmpresa(kSomaOcorrencias) << QStringLiteral("Empresas: 3 - Ocorrências: 4")},
        {"chave-identificacao",
         {A::kEmpresas[0], A::kEmpresas[1]},
         {QStringLiteral("Guias: 2 - Trabalhadores: 3 - Com chave de identificação: 2"),
          QStringLiteral("ABC123DEF456GHI789JKL01"), QStringLiteral("Total da guia: 1 trabalhador(es), 0 com chave")}},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = Relatorio({QLatin1String(c.nome)});
        EXPECT_TRUE(texto.contains(QStringLiteral("Responsável: 98.765.432/0001-98 - ") + A::kResponsavel))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de 1")));
        for (const QString &empresa : c.empresas)
            EXPECT_TRUE(texto.contains(empresa)) << empresa.toStdString() << "\n" << texto.toStdString();
        for (const QString &total : c.totais)
            EXPECT_TRUE(texto.contains(total)) << total.toStdString() << "\n" << texto.toStdString();
        // A filled register never shows a report's empty-text.
        EXPECT_FALSE(texto.contains(QStringLiteral("Não há")));
    }
}

TEST_F(RelatoriosCadastro, CadastroVazioDizQueEstaVazio)
{
    // Run on an empty register, each kind still exits with code 0 and prints its own empty
    // message.
    const std::pair<const char *, const char *> casos[] = {
        {"empresas", "Não há empresas cadastradas."},
        {"trabalhadores", "Não há trabalhadores cadastrados nas empresas selecionadas."},
        {"alteracoes", "Não há alterações cadastrais."},
        {"ocorrencias-saldo", "Não há ocorrências nos saldos rescisórios carregados."},
        {"chave-identificacao", "Não há ocorrências chave identificação carregadas."},
        {"inconsistencias-fechamento", "Não há inconsistências do fechamento."},
    };
    for (const auto &[nome, vazio] : casos) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(Relatorio({QLatin1String(nome)}).contains(QString::fromUtf8(vazio)));
    }
}

TEST_F(RelatoriosCadastro, OpcoesEUsosErrados)
{
    Preencher();
    // A formatted CNPJ limits the report to ALFA and its two workers.
    const QString alfa =
        Relatorio({QStringLiteral("trabalhadores"), QStringLiteral("--empresa"), QStringLiteral("11.222.333/0001-81")});
    EXPECT_TRUE(alfa.contains(A::kEmpresas[0]));
    EXPECT_FALSE(alfa.contains(A::kEmpresas[1]));
    EXPECT_TRUE(alfa.contains(QStringLiteral("Empresas: 1 - Trabalhadores: 2")));

    const QString outroArquivo =
        Relatorio({QStringLiteral("chave-identificacao"), QStringLiteral("--arquivo"), QStringLiteral("999")});
    EXPECT_TRUE(outroArquivo.contains(QStringLiteral("Não há ocorrências chave identificação carregadas.")));

    // An unknown report, options or values the report does not accept, and an option without a
    // value all end with code 2 and the usage text.
    const QStringList errados[] = {
        {QStringLiteral("inexistente")},
        {QStringLiteral("empresas"), QStringLiteral("--empresa"), QStringLiteral("11222333000181")},
        {QStringLiteral("trabalhadores"), QStringLiteral("--empresa"), QStringLiteral("abc")},
        {QStringLiteral("alteracoes"), QStringLiteral("--arquivo")},
    };
    for (const QStringList &args : errados) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_TRUE(Relatorio(args, 2).contains(QStringLiteral("Uso: torvcli relatorio")));
    }
    // These runs bypass Relatorio, so the database is closed and reopened here by hand.
    Sistema::FecharBaseDados();
    const TSaidaTorvcli semPdf = RodarTorvcli(Pasta(), {QStringLiteral("relatorio"), QStringLiteral("empresas")});
    // Without --pdf the relatorio command is a misuse.
    EXPECT_EQ(semPdf.codigo, 2);
    const TSaidaTorvcli ajuda = RodarTorvcli(Pasta(), {QStringLiteral("help")});
    EXPECT_TRUE(ajuda.saida.contains(QStringLiteral("ocorrencias-saldo"))) << ajuda.saida.toStdString();
    EXPECT_TRUE(Sistema::AbrirBaseDados());
}

TEST_F(RelatoriosCadastro, OcorrenciasDeSaldoEmPalavrasSemAsContasRegulares)
{
    Preencher();
    // Built in process, not through torvcli.
    const TRelatorio r = RelatorioOcorrenciasSaldo();
    QStringList linhas;
    for (const TGrupoRelatorio &g : r.Grupos)
        for (const QStringList &l : g.Linhas)
            if (l[4].size() > 0)
                linhas << l[4] + QLatin1Char('|') + l[5] + QLatin1Char('|') + l[7];
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("502|Conta sem saldo disponível (situação 1)|0,00"),
                          QStringLiteral("601|Situação do PIS/PASEP 2: saldo fora do saldo rescisório|300,25"),
                          QStringLiteral("602|Conta do trabalhador não localizada na NOLVA|0,00"),
                          QStringLiteral("701|Inscrição da empresa não localizada no cadastro do FGTS|10,10"),
                      }));
}

} // namespace
