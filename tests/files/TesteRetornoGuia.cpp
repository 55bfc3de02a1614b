// The bank's answer to a closed collection's guide file: the processed guides stored whole or not
// at all (guides completed, worker guides, bonds processed, the registry), loaded again without
// duplicates, refused with its findings, cancelled, sealed in an envelope; and the rejection of
// the file's guides recorded reason by reason.
#include "ApoioFechamento.h"
#include "ApoioRetorno.h"

#include "unArqReeenvioRejeitado.h"
#include "unBancoGravador.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unTArqRetornoGuia.h"
#include "unTGuiaTrabalhador.h"

#include <QDirIterator>
#include <functional>

using namespace ApoioMovimento;
using U = TUtilitarios;

namespace
{

// Asks the job to stop once it has taken the given number of steps.
class TCancelaApos : public TAcompanhamento
{
public:
    // With zero steps the tracker reports a cancel before the job has taken any step.
    explicit TCancelaApos(int passos) : m_passos(passos) {}
    // Every call counts as one step, whatever its argument.
    void Avancar(bool) override { ++m_dados; }
    // The cancel turns on once the count reaches the limit: with 3 steps, Cancelado stays false
    // through two Avancar calls and turns true after the third.
    bool Cancelado() const override { return m_dados >= m_passos; }

private:
    int m_passos;
    int m_dados = 0;
};

// Each test starts from a closed collection whose guide file lines it reads, and builds the bank's
// answer from those lines.
class RetornoGuia : public TTesteFechamento
{
protected:
    void SetUp() override
    {
        TTesteFechamento::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // HasFatalFailure is checked after the helper because a fatal assertion inside it only
        // leaves the helper, not this SetUp.
        FecharLendo(m_identificador, m_linhas);
        ASSERT_FALSE(HasFatalFailure());
        // The barcode sits on the second line at 0-based offset 216, 44 characters long; turned
        // into the digitable line, it is the CO_BARRAS key that DadosBanco and the guide counts
        // look up.
        m_codigo = U::LinhaDigitavel(m_linhas[1].mid(216, 44));
    }

    // Writes the lines into the output folder under the given name and returns the path that
    // Gravar reports.
    QString Arquivo(const QStringList &linhas, const QString &nome = QStringLiteral("RETORNO.RET")) const
    {
        return ApoioRetorno::Gravar(m_saida.filePath(nome), linhas);
    }

    // A fresh TRetornoGuia per load, with only Arquivo set, keeps loads from sharing state; it is
    // returned so the test can read its outcome fields.
    TRetornoGuia Carregar(const QString &arquivo, TAcompanhamento &acompanhamento) const
    {
        TRetornoGuia retorno;
        retorno.Arquivo = arquivo;
        retorno.Executar(acompanhamento);
        return retorno;
    }
    TRetornoGuia Carregar(const QString &arquivo) const
    {
        // The base tracker, for loads that are given no cancelling tracker.
        TAcompanhamento ninguem;
        return Carregar(arquivo, ninguem);
    }

    // Bank, agency, settlement and processing dates of the closing's employer guide.
    QString DadosBanco() const
    {
        // Each of the four values is wrapped in COALESCE, so a guide that was never stored reads
        // "-|-|-|-" and a single missing value still leaves four fields.
        return Valor(QStringLiteral("COALESCE(NU_BANCO, '-') || '|' || COALESCE(NU_AGENCIA, '-') || '|' || "
                                    "COALESCE(CAST(DT_QUITACAO AS VARCHAR(10)), '-') || '|' || "
                                    "COALESCE(CAST(DT_PROCESSAMENTO AS VARCHAR(10)), '-')"),
                     QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1'").arg(m_codigo));
    }
    QString Registro() const
    {
        // The validity flag of the file's registry entry and the processing date of its employer
        // send, joined on the identifier; a refused file reads "N|-", an untouched one "-|-".
        return Valor(QStringLiteral("COALESCE(ARQ.IC_ARQUIVO_VALIDO, '-') || '|' || "
                                    "COALESCE(CAST(EMP.DT_PROCESSAMENTO AS VARCHAR(10)), '-')"),
                     QStringLiteral("SFGTBG13_ARQUIVO ARQ JOIN SFGTBG15_ENVIO_EMPRESA EMP ON "
                                    "EMP.NU_IDENTIFICADOR_ARQUIVO = ARQ.NU_IDENTIFICADOR_ARQUIVO WHERE "
                                    "ARQ.NU_IDENTIFICADOR_ARQUIVO = '%1'")
                         .arg(m_identificador));
    }
    // The findings of the answer as "line:code" ("line:-" without a code; line 0 the whole file),
    // in recording order.
    QStringList Achados() const
    {
        QStringList achados;
        // Only findings whose NU_ARQUIVO is 5 are read, ordered by their sequence number.
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT NU_LINHA_ERRO, NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE "
                           "NU_ARQUIVO = 5 ORDER BY NU_INCONSISTENCIA"));
        // A finding with a null message code is written as "-" after the line number.
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            achados << QString::number(r->Campo(0).AsInteger()) + QLatin1Char(':') +
                           (r->Campo(1).IsNull() ? QStringLiteral("-") : r->Campo(1).AsString());
        return achados;
    }
    int Linhas(const QString &tabelaCondicao) const
    {
        // The argument is the table together with its WHERE clause, as Valor takes it.
        return Valor(QStringLiteral("COUNT(*)"), tabelaCondicao).toInt();
    }

    // Filled by SetUp: the closing's file identifier, its guide file lines and the digitable
    // barcode.
    QString m_identificador;
    QStringList m_linhas;
    QString m_codigo;
};

TEST_F(RetornoGuia, GuiasProcessadasCompletamGuiasEProcessamVinculosDuasVezesSemDuplicar)
{
    // The same answer file is loaded twice, to show that a second load leaves every stored value
    // and count as the first one did.
    const QString arquivo = Arquivo(ApoioRetorno::Processado(m_linhas));
    // The generated-files window shows when the file was made, not when its answer came.
    Executar(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET DT_GERACAO_ARQUIVO = '2024-07-10 08:30:00'"));
    for (int vez = 1; vez <= 2; ++vez) {
        const TRetornoGuia retorno = Carregar(arquivo);
        // On failure this prints the load's file message and every finding recorded.
        ASSERT_TRUE(retorno.Mensagem.isEmpty()) << vez << ": " << retorno.MensagemArquivo.toStdString() << " "
                                                << Achados().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(retorno.Identificador, m_identificador);
        EXPECT_EQ(retorno.GuiasEmpresa, 1);
        EXPECT_EQ(retorno.GuiasTrabalhador, 1);
        EXPECT_EQ(retorno.VinculosProcessados, 1);

        // The bank, agency and both dates that the answer carries are stored on the employer
        // guide, and they read the same after each load.
        EXPECT_EQ(DadosBanco(), QStringLiteral("104|1234|2024-07-16|2024-07-17")) << vez;
        // A single employer guide row after the second load means the reload updated it and did
        // not insert a duplicate.
        EXPECT_EQ(Linhas(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), 1);
        EXPECT_EQ(Linhas(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(m_codigo)), 1);
        EXPECT_EQ(Valor(QStringLiteral("VR_TOTAL_RECOLHIDO"), QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")),
                  QStringLiteral("672"))
            << "the total the closing stored stays";
        EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
        EXPECT_EQ(EstadoGravado(PisB), EstadoMovimento::Fora) << "a bond outside the file is left alone";
        EXPECT_EQ(Registro(), QStringLiteral("S|2024-07-17"));
        // Cast to VARCHAR(24) the timestamp shows its fractional digits; the value set above
        // survives both loads.
        EXPECT_EQ(Valor(QStringLiteral("CAST(DT_GERACAO_ARQUIVO AS VARCHAR(24))"), QStringLiteral("SFGTBG13_ARQUIVO")),
                  QStringLiteral("2024-07-10 08:30:00.0000"))
            << vez;
        EXPECT_TRUE(retorno.Registrado);
        EXPECT_TRUE(retorno.Aviso().isEmpty());
        EXPECT_TRUE(Achados().isEmpty());
    }
    // A bond of the answer is found settled.
    TGuiaTrabalhador guia;
    // The key of A's bond (inscription type 1, the employer Cnpj, PisA, category 1, Admissao) is
    // what LocalizarQuitada searches for.
    TVinculo &v = guia.Vinculo();
    v.TipoInscricao = 1;
    v.Inscricao = Cnpj;
    v.PIS = PisA;
    v.Categoria = 1;
    v.DataAdmissao = Admissao;
    EXPECT_TRUE(guia.LocalizarQuitada());
}

// Which bonds an answer moves to the processed state: only those its own file sent that are still
// closed, whatever else the register holds under the same worker, and none for an answer whose
// file the registry does not know.
struct TCasoVinculos {
    // Also the test's name, with spaces turned into underscores.
    const char *nome;
    bool carregadaAntes; // the answer was loaded once before the statements below
    // What happened in the register meanwhile; "{id}" stands for the file's identifier.
    QStringList comandos;
    bool outroIdentificador; // the answer carries an identifier the registry does not know
    int estadoA;             // A's state after the (last) load
    int processados;         // the answer's bonds of its file that stand processed
    // -1 skips the check; only cases that add a bond for A under CnpjOutra set it.
    int estadoANoOutro = -1; // A's state under the other employer, when it has a bond there
};

QString EstadoDeA(int estado)
{
    // Matches on NU_PIS alone, so it changes A's state on every bond A has, under any employer.
    return QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1 WHERE NU_PIS = %2")
        .arg(estado)
        .arg(PisA);
}

// A later guide file of the same kind that sent A's bond under the employer.
QStringList EnviadoDeNovo(qint64 cnpj)
{
    // The later file's identifier; its registry row copies NU_ARQUIVO from the closing's file
    // through "{id}", so both files are of the same kind.
    const QString novo = QStringLiteral("999999999999999999999999999999");
    return {QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO) SELECT '%1', "
                           "NU_ARQUIVO FROM SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '{id}'")
                .arg(novo),
            QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                           "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO) VALUES ('%1', 1, "
                           "%2, %3, 1, '2010-03-01')")
                .arg(novo)
                .arg(cnpj)
                .arg(PisA)};
}

// A's bond under the other employer, with the same category and admission, closed.
QString VinculoDeANoOutro()
{
    // The copy selects by PIS alone, so it duplicates every bond A has at that moment; in its case
    // A has only the closing's bond, inserted with state 2.
    return QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                          "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) SELECT NU_TIPO_INSO_EMPRA, %1, "
                          "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, 2 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE "
                          "NU_PIS = %2")
        .arg(CnpjOutra)
        .arg(PisA);
}

// Reuses RetornoGuia's SetUp, so every case starts from the same closed collection.
class RetornoGuiaVinculos : public RetornoGuia, public ::testing::WithParamInterface<TCasoVinculos>
{
};

TEST_P(RetornoGuiaVinculos, SoOsFechadosQueOArquivoEnviouSaoProcessados)
{
    const TCasoVinculos &caso = GetParam();
    QStringList linhas = ApoioRetorno::Processado(m_linhas);
    // Overwrites the header's identifier at position 341 with one the registry does not know.
    if (caso.outroIdentificador)
        ApoioArquivoGuia::Por(linhas[0], 341, QStringLiteral("202401010000000000000000000077"));
    const QString arquivo = Arquivo(linhas);
    // A first load puts A in the processed state, so the statements and the second load start from
    // there.
    if (caso.carregadaAntes) {
        ASSERT_TRUE(Carregar(arquivo).Mensagem.isEmpty()) << Achados().join(' ').toStdString();
    }
    // The loop variable is a copy so that replace can edit it without touching the case.
    for (QString comando : caso.comandos)
        Executar(comando.replace(QStringLiteral("{id}"), m_identificador));

    const TRetornoGuia retorno = Carregar(arquivo);
    ASSERT_TRUE(retorno.Mensagem.isEmpty())
        << retorno.MensagemArquivo.toStdString() << " " << Achados().join(' ').toStdString();
    EXPECT_EQ(EstadoGravado(PisA), caso.estadoA);
    if (caso.estadoANoOutro >= 0) {
        EXPECT_EQ(EstadoGravado(PisA, CnpjOutra), caso.estadoANoOutro);
    }
    EXPECT_EQ(retorno.VinculosProcessados, caso.processados);
    // Registrado follows whether the identifier is known; an unknown one produces a warning
    // instead.
    EXPECT_EQ(retorno.Registrado, !caso.outroIdentificador);
    EXPECT_EQ(retorno.Aviso().isEmpty(), !caso.outroIdentificador) << retorno.Aviso().toStdString();
    EXPECT_EQ(DadosBanco(), QStringLiteral("104|1234|2024-07-16|2024-07-17")) << "the bank's data is stored anyway";
}

// Cases in order: a first load; a reload; A reopened as Participando and left alone with 0
// processed; A closed again and sent by a later file, so this answer leaves it; A also closed
// under CnpjOutra and sent there by a later file, where this answer processes only the Cnpj bond;
// an unknown identifier that processes nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, RetornoGuiaVinculos,
    ::testing::Values(TCasoVinculos{"primeira carga", false, {}, false, EstadoMovimento::Processado, 1},
                      TCasoVinculos{"ja processado fica processado", true, {}, false, EstadoMovimento::Processado, 1},
                      TCasoVinculos{"retomado por uma nova coleta",
                                    true,
                                    {EstadoDeA(EstadoMovimento::Participando)},
                                    false,
                                    EstadoMovimento::Participando,
                                    0},
                      TCasoVinculos{"fechado de novo noutro arquivo", true,
                                    QStringList{EstadoDeA(EstadoMovimento::Fechado)} + EnviadoDeNovo(Cnpj), false,
                                    EstadoMovimento::Fechado, 0},
                      TCasoVinculos{"mesmo trabalhador noutro empregador", false,
                                    QStringList{VinculoDeANoOutro()} + EnviadoDeNovo(CnpjOutra), false,
                                    EstadoMovimento::Processado, 1, EstadoMovimento::Fechado},
                      TCasoVinculos{"arquivo fora do registro", false, {}, true, EstadoMovimento::Fechado, 0}),
    [](const ::testing::TestParamInfo<TCasoVinculos> &info) {
        // Test names cannot hold spaces, so each space becomes an underscore.
        QString nome = QString::fromUtf8(info.param.nome);
        nome.replace(QLatin1Char(' '), QLatin1Char('_'));
        return nome.toStdString();
    });

// The load looks nothing up per employer: its guides are stored by one prepared statement, its
// bonds by category counted once with the register.
TEST_F(RetornoGuia, NenhumaConsultaPorGuiaNemPorEmpresa)
{
    const QString arquivo = Arquivo(ApoioRetorno::Processado(m_linhas));
    // The recorder wraps the real database and keeps the text of each query in Consultas and each
    // command in Comandos.
    TBancoGravador gravador(Banco());
    TDBUtils *real = BancoDados();
    // The real database is put back before the first assertion, so a failing ASSERT cannot leave
    // the recorder installed.
    DefinirBancoDados(&gravador);
    const TRetornoGuia retorno = Carregar(arquivo);
    DefinirBancoDados(real);
    ASSERT_TRUE(retorno.Mensagem.isEmpty()) << Achados().join(' ').toStdString();
    for (const QString &consulta : std::as_const(gravador.Consultas)) {
        // No counting query of any kind and no query on the employer guide table may be run during
        // the load.
        EXPECT_FALSE(consulta.startsWith(QLatin1String("SELECT COUNT("))) << consulta.toStdString();
        EXPECT_FALSE(consulta.contains(QLatin1String("SFGTBG08_GUIA_TOTALIZADORA"))) << consulta.toStdString();
    }
    // Exactly one command writes the employer guides, whatever number of guides the file holds.
    EXPECT_EQ(gravador.Comandos.filter(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")).size(), 1)
        << gravador.Comandos.join('\n').toStdString();
}

// Each broken answer is refused with its finding, nothing of it stored and its registry entry
// marked not valid.
TEST_F(RetornoGuia, RespostasQuebradasSaoRecusadasSemGravarNada)
{
    struct TCaso {
        const char *nome;
        std::function<void(QStringList &)> quebrar;
        QString achado; // "line:code"
    };
    // Each case breaks its own fresh copy of the processed answer and expects the finding shown.
    const QVector<TCaso> casos = {
        {"data de quitação impossível", [](QStringList &l) { ApoioArquivoGuia::Por(l[1], 269, "32132024"); }, "2:212"},
        {"sem data de processamento", [](QStringList &l) { ApoioArquivoGuia::Por(l[1], 277, "00000000"); }, "2:212"},
        {"contagem de registros 40 errada", [](QStringList &l) { ApoioArquivoGuia::Por(l[4], 159, "000002"); },
         "5:322"},
        {"linha curta", [](QStringList &l) { l[2].chop(1); }, "3:410"},
        {"arquivo truncado", [](QStringList &l) { l = l.mid(0, 3); }, "0:385"},
        // Last: it leaves a domestic worker's bond under the employer, whose FPAS is not 868.
        {"empregado domestico de empresa",
         [this](QStringList &) {
             // This case changes the database and leaves the lines as they are: a category 6 bond
             // for PisB under the employer Cnpj.
             Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                     "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (1, %1, %2, 6, '2012-01-02')")
                          .arg(Cnpj)
                          .arg(PisB));
         },
         "2:429"},
    };
    // A refusal stores nothing, so each case starts from the same guides and bond states; only the
    // registry flag stays at its refused value.
    for (const TCaso &caso : casos) {
        QStringList linhas = ApoioRetorno::Processado(m_linhas);
        caso.quebrar(linhas);
        const TRetornoGuia retorno = Carregar(Arquivo(linhas));
        // Every refused case gives the same overall Mensagem; the finding is what tells the cases
        // apart.
        EXPECT_EQ(retorno.Mensagem, QStringLiteral("0209")) << caso.nome;
        // contains and not equality, because a broken answer may raise more findings than the one
        // expected.
        EXPECT_TRUE(Achados().contains(caso.achado)) << caso.nome << ": " << Achados().join(' ').toStdString();
        EXPECT_EQ(DadosBanco(), QStringLiteral("-|-|-|-")) << caso.nome;
        EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado) << caso.nome;
        EXPECT_EQ(Registro(), QStringLiteral("N|-")) << caso.nome;
    }
}

TEST_F(RetornoGuia, FalhaAoGravarDesfazTudoERegistra442)
{
    // A Firebird exception and trigger that make every insert or update of a worker guide fail.
    Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_GUIA 'guia recusada'"));
    // The trigger fires only after the employer guide has been written, which is what shows the
    // rollback.
    Executar(QStringLiteral("CREATE TRIGGER T_TESTE_GUIA FOR SFGTBG09_GUIA_INDIVIDUAL BEFORE INSERT OR UPDATE AS "
                            "BEGIN EXCEPTION E_TESTE_GUIA; END"));
    const TRetornoGuia retorno = Carregar(Arquivo(ApoioRetorno::Processado(m_linhas)));
    EXPECT_EQ(retorno.MensagemArquivo, QStringLiteral("0442"));
    EXPECT_EQ(retorno.Mensagem, QStringLiteral("0209"));
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("0:442")});
    EXPECT_EQ(DadosBanco(), QStringLiteral("-|-|-|-")) << "the employer guide stored before the failure is undone";
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    EXPECT_EQ(Registro(), QStringLiteral("N|-"));
}

TEST_F(RetornoGuia, GuiaForaDaTabelaEInserida)
{
    QStringList linhas = ApoioRetorno::Processado(m_linhas);
    // A barcode that no stored employer guide has, built from its own value, date and number.
    const QString outro = ApoioArquivoGuia::TConstrutorGuia::CodigoBarras(67200, QStringLiteral("20240715"), 77);
    // Por counts positions from 1: 217 is the same field that SetUp reads with mid(216, 44).
    ApoioArquivoGuia::Por(linhas[1], 217, outro);
    const TRetornoGuia retorno = Carregar(Arquivo(linhas));
    ASSERT_TRUE(retorno.Mensagem.isEmpty()) << Achados().join(' ').toStdString();
    const QString codigo = U::LinhaDigitavel(outro);
    // The inserted employer guide takes the file identifier, bank 104 and the name trimmed from
    // columns 54 to 93 of the second line.
    EXPECT_EQ(Valor(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO || '|' || NU_BANCO || '|' || NO_RAZAO_SOCIAL"),
                    QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1'").arg(codigo)),
              m_identificador + QStringLiteral("|104|") + m_linhas[1].mid(53, 40).trimmed());
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(codigo)), 1);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
}

TEST_F(RetornoGuia, CanceladaNoMeioDeixaABaseComoEstava)
{
    const QString arquivo = Arquivo(ApoioRetorno::Processado(m_linhas));
    // The checks take one step per line; the store is stopped after its first lines.
    TCancelaApos cancela(static_cast<int>(m_linhas.size()) + 2);
    const TRetornoGuia retorno = Carregar(arquivo, cancela);
    EXPECT_TRUE(retorno.Cancelado);
    EXPECT_TRUE(retorno.Mensagem.isEmpty());
    EXPECT_EQ(DadosBanco(), QStringLiteral("-|-|-|-"));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    // The validity flag stays null: a cancel neither accepts nor refuses the file.
    EXPECT_EQ(Valor(QStringLiteral("COALESCE(IC_ARQUIVO_VALIDO, '-')"),
                    QStringLiteral("SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(m_identificador)),
              QStringLiteral("-"))
        << "a cancel is no verdict on the file";
    EXPECT_TRUE(Achados().isEmpty());
}

// A cancel during the checks (or, for a rejection, while its reasons are recorded) leaves no
// finding, no reason, no guide and no verdict on the file: the window says it was cancelled.
TEST_F(RetornoGuia, CanceladaNaValidacaoNaoRegistraNemMudaNada)
{
    QStringList processado = ApoioRetorno::Processado(m_linhas);
    ApoioArquivoGuia::Por(processado[1], 277, QStringLiteral("00000000")); // a finding on line 2
    // The raw barcode, not the digitable line, because the rejection file carries it that way.
    const QString codigo = m_linhas[1].mid(216, 44);
    const QStringList rejeitado = ApoioRetorno::Rejeitado(
        m_identificador, {{Cnpj, codigo, QStringLiteral("01")}, {Cnpj, codigo, QStringLiteral("02")}});
    struct TCaso {
        const char *nome;
        QStringList linhas;
        int passos; // steps taken before the cancel
    };
    const QVector<TCaso> casos = {
        {"processado, logo no inicio", processado, 0},
        {"processado, apos um achado", processado, 2},
        {"rejeitado, na verificacao", rejeitado, 1},
        {"rejeitado, ao registrar os motivos", rejeitado, static_cast<int>(rejeitado.size())},
    };
    for (const TCaso &caso : casos) {
        TCancelaApos cancela(caso.passos);
        const TRetornoGuia retorno = Carregar(Arquivo(caso.linhas), cancela);
        EXPECT_TRUE(retorno.Cancelado) << caso.nome;
        EXPECT_TRUE(retorno.Mensagem.isEmpty()) << caso.nome << ": " << retorno.Mensagem.toStdString();
        // Findings gathered before the cancel must not be kept.
        EXPECT_TRUE(Achados().isEmpty()) << caso.nome << ": " << Achados().join(' ').toStdString();
        EXPECT_EQ(Valor(QStringLiteral("COALESCE(IC_ARQUIVO_VALIDO, '-')"),
                        QStringLiteral("SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(m_identificador)),
                  QStringLiteral("-"))
            << caso.nome;
        EXPECT_EQ(DadosBanco(), QStringLiteral("-|-|-|-")) << caso.nome;
        EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado) << caso.nome;
    }
}

TEST_F(RetornoGuia, RespostaNumEnvelopeEAbertaELimpa)
{
    const QString pasta = m_saida.filePath(QStringLiteral("envelope"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_FALSE(
        ApoioRetorno::Gravar(pasta + QStringLiteral("/GuiaTORV.KD"), ApoioRetorno::Processado(m_linhas)).isEmpty());
    // The envelope carries the file identifier under the key "nra" and holds the single answer
    // file written above.
    ASSERT_TRUE(CriarEnvelope(pasta, QStringLiteral("RETORNO.KDF"), {{QStringLiteral("nra"), m_identificador}},
                              {QStringLiteral("GuiaTORV.KD")}))
        << UltimoMotivoEnvelope().toStdString();

    const TRetornoGuia retorno = Carregar(pasta + QStringLiteral("/RETORNO.KDF"));
    ASSERT_TRUE(retorno.Mensagem.isEmpty())
        << retorno.MensagemArquivo.toStdString() << " " << Achados().join(' ').toStdString();
    EXPECT_EQ(DadosBanco(), QStringLiteral("104|1234|2024-07-16|2024-07-17"));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
    // Walks every subfolder of the TEMP folder looking for any file left behind.
    QDirIterator restos(Pasta() + QStringLiteral("/TEMP"), QDir::Files, QDirIterator::Subdirectories);
    // Google Test evaluates the streamed message only when the expectation fails, so next() runs
    // only when a file remains.
    EXPECT_FALSE(restos.hasNext()) << "the copy taken out of the envelope is removed: " << restos.next().toStdString();
}

TEST_F(RetornoGuia, EnvelopeInvalidoERecusadoCom151)
{
    // Four leading bytes and 60 filler characters, saved under the envelope's .KDF name so the
    // load tries to open it as an envelope.
    QString falso = QStringLiteral("PK\x03\x04");
    falso += QString(60, QLatin1Char('x'));
    const QString arquivo = Arquivo({falso}, QStringLiteral("RETORNO.KDF"));
    const TRetornoGuia retorno = Carregar(arquivo);
    EXPECT_FALSE(retorno.MensagemArquivo.isEmpty());
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("0:151")});
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
}

// The rejection of the file's guides: each reason under its code (an unknown one without a code,
// its digits in the content), reason 00 nothing; kept although the load fails, and the file's
// registry entry marked not valid.
TEST_F(RetornoGuia, ReenvioRejeitadoRegistraCadaMotivo)
{
    const QString codigo = m_linhas[1].mid(216, 44);
    const QVector<ApoioRetorno::TRejeicao> rejeicoes = {
        {Cnpj, codigo, QStringLiteral("01")}, {Cnpj, codigo, QStringLiteral("10")},
        {Cnpj, codigo, QStringLiteral("00")}, {Cnpj, codigo, QStringLiteral("17")},
        {Cnpj, codigo, QStringLiteral("16")},
    };
    const TRetornoGuia retorno = Carregar(Arquivo(ApoioRetorno::Rejeitado(m_identificador, rejeicoes)));
    EXPECT_TRUE(retorno.Rejeitado);
    EXPECT_EQ(retorno.Rejeicoes, 4);
    EXPECT_EQ(retorno.Identificador, m_identificador);
    EXPECT_EQ(retorno.Mensagem, QStringLiteral("0209"));
    EXPECT_EQ(Achados(), (QStringList{"2:456", "3:296", "5:-", "6:470"}));
    // The reason without a code keeps its digits and the raw barcode in the content field.
    EXPECT_EQ(Valor(QStringLiteral("DE_CONTEUDO_CAMPO"),
                    QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM IS NULL")),
              QStringLiteral("Motivo: 17 Guia: ") + codigo);
    EXPECT_EQ(Valor(QStringLiteral("IC_ARQUIVO_VALIDO"),
                    QStringLiteral("SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(m_identificador)),
              QStringLiteral("N"));
    EXPECT_EQ(DadosBanco(), QStringLiteral("-|-|-|-"));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
}

TEST_F(RetornoGuia, ReenvioRejeitadoComContagemErradaNaoRegistraMotivos)
{
    const QString codigo = m_linhas[1].mid(216, 44);
    // The extra argument makes the trailer's count disagree with the two reasons written.
    const QStringList linhas = ApoioRetorno::Rejeitado(
        m_identificador, {{Cnpj, codigo, QStringLiteral("01")}, {Cnpj, codigo, QStringLiteral("02")}}, 3);
    const TRetornoGuia retorno = Carregar(Arquivo(linhas));
    EXPECT_TRUE(retorno.Rejeitado);
    EXPECT_EQ(retorno.Rejeicoes, 0);
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("4:385")});
}

TEST(ReenvioRejeitado, MotivosEOsCodigosQueRegistram)
{
    // Reason 0 maps to 0, meaning nothing is recorded; 17 and 99 map to SemCodigo; the other pairs
    // are the codes the rejection test expects.
    const QVector<std::pair<int, int>> casos = {{1, 456},
                                                {2, 457},
                                                {9, 464},
                                                {10, 296},
                                                {11, 465},
                                                {16, 470},
                                                {0, 0},
                                                {17, TInconsistencia::SemCodigo},
                                                {99, TInconsistencia::SemCodigo}};
    for (const auto &[motivo, codigo] : casos)
        EXPECT_EQ(TArqReeenvioRejeitado::CodigoMotivo(motivo), codigo) << motivo;
}

TEST(RetornoGuiaTipo, TipoDeGuiaIndefinidoELevantado)
{
    // Guide type 0 is refused at construction with a business exception.
    EXPECT_THROW(TArqRetornoGuia(0), ENegocio);
}

} // namespace
