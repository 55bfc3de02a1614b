// The guide records: an employer guide is written once per code, re-keyed with its worker guides
// and deleted with them; the bank's return needs a code; the worker guides' bulk insert keeps
// every cent.
#include "BaseTeste.h"

#include "unEmpresa.h"
#include "unRescisao.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unTrabalhador.h"
#include "unTransacao.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <optional>

namespace
{

// The file identifier written to every employer guide, which ExcluirArquivo deletes by.
const QString kArquivo = QStringLiteral("202407151230450000000001234567");
// The provisional bar code that the AtualizarCodigo tests move away from.
const QString kProvisorio = TUtilitarios::LinhaDigitavel(QString(44, QLatin1Char('9')));
// A, B and C share a 44-character base and differ only in its last character, so they give three
// distinct codes.
const QString kCodigoA = TUtilitarios::LinhaDigitavel(QStringLiteral("858") + QString(40, QLatin1Char('0')) + '1');
const QString kCodigoB = TUtilitarios::LinhaDigitavel(QStringLiteral("858") + QString(40, QLatin1Char('0')) + '2');
const QString kCodigoC = TUtilitarios::LinhaDigitavel(QStringLiteral("858") + QString(40, QLatin1Char('0')) + '3');
// kPisB is smaller than kPisA, so in PIS order the guide of kPisB comes first.
constexpr qint64 kPisA = 12345678919;
constexpr qint64 kPisB = 10000000016;

// Writes employer and worker guides through the records and counts the rows per bar code straight
// in the tables.
class Guias : public TBaseTeste
{
protected:
    // Fills in every employer field. The apostrophe in the street name must come back unchanged
    // when the guide is read.
    static void PreencherEmpresa(TGuiaEmpresa &guia, const QString &codigo, const QString &nome)
    {
        guia.CodigoBarras = codigo;
        guia.Arquivo = kArquivo;
        TEmpresa &e = guia.Empresa();
        e.TipoInscricao = 1;
        e.Inscricao = QStringLiteral("11222333000181");
        e.RazaoSocial = nome;
        e.DDD = QStringLiteral("0011");
        e.Telefone = QStringLiteral("32221234");
        e.FPAS = QStringLiteral("515");
        e.CNAE = QStringLiteral("6201501");
        e.Simples = 1;
        e.Endereco().Logradouro = QStringLiteral("RUA D'AGUA 10");
        e.Endereco().CEP = QStringLiteral("01310100");
        e.Endereco().UF = QStringLiteral("SP");
        guia.DataRecolhimento = Datas::Codificar(2024, 7, 15);
    }

    // Fills a worker guide with amounts whose doubles are not exact cents, 0.29 among them. The
    // deposit 98765432109.99 has thirteen significant digits, so its cents, 9876543210999, test
    // precision at the top of the range.
    static void PreencherTrabalhador(TGuiaTrabalhador &guia, const QString &codigo, qint64 pis)
    {
        guia.CodigoBarras = codigo;
        TVinculo &v = guia.Vinculo();
        v.PIS = pis;
        v.Categoria = 1;
        v.DataAdmissao = Datas::Codificar(2010, 3, 1);
        v.DataMovimentacao = Datas::Codificar(2024, 6, 30);
        v.CodigoMovimentacao = QStringLiteral("I1");
        v.AvisoPrevio = 2;
        guia.Trabalhador().Nome = QStringLiteral("JOSE D'AVILA");
        guia.Trabalhador().CTPS = QStringLiteral("1234567");
        TRescisao &r = guia.Rescisao();
        r.RemuneracaoRescisao = 1234.57;
        r.SaldoRescisorio = 0.29;
        r.ParcelaRescisao.Deposito = 98765432109.99;
        r.ParcelaMultaRescisoria.MultaContribuicao = 0.07;
    }

    // Counts worker guides (table 09) under a code. SqlTexto puts the code into the SQL as text.
    qint64 Guias09(const QString &codigo) const
    {
        return Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = ") + TUtilitarios::SqlTexto(codigo));
    }
    qint64 Guias08(const QString &codigo) const
    {
        return Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = ") + TUtilitarios::SqlTexto(codigo));
    }

    // Employer guide A (provisional code) with two worker guides, employer guide B with one.
    void GravarDuasGuias()
    {
        TGuiaEmpresa a;
        PreencherEmpresa(a, kProvisorio, QStringLiteral("COMERCIO ALFA"));
        ASSERT_TRUE(a.Gravar()) << a.Mensagem.toStdString();
        TGuiaEmpresa b;
        PreencherEmpresa(b, kCodigoB, QStringLiteral("SERVICOS BETA"));
        ASSERT_TRUE(b.Gravar());
        // Two worker guides go under the provisional code, with PIS A and PIS B. A third uses PIS
        // A again, under code B, so the same PIS appears under two employer guides.
        for (const auto &[codigo, pis] : {std::pair{kProvisorio, kPisA}, {kProvisorio, kPisB}, {kCodigoB, kPisA}}) {
            TGuiaTrabalhador t;
            PreencherTrabalhador(t, codigo, pis);
            ASSERT_TRUE(t.Gravar()) << t.Mensagem.toStdString();
        }
    }
};

TEST_F(Guias, GravarDuasVezesAtualizaEmVezDeDuplicar)
{
    TGuiaEmpresa guia;
    PreencherEmpresa(guia, kCodigoA, QStringLiteral("COMERCIO ALFA"));
    ASSERT_TRUE(guia.Gravar());
    guia.Empresa().RazaoSocial = QStringLiteral("COMERCIO ALFA E FILHOS");
    guia.ValorTotal = 10.01;
    // A second Gravar with the same code updates the row already written; the count stays at 1.
    ASSERT_TRUE(guia.Gravar());
    EXPECT_EQ(Guias08(kCodigoA), 1);
    TGuiaEmpresa lida;
    lida.CodigoBarras = kCodigoA;
    ASSERT_TRUE(lida.LocalizarPorCodigo());
    EXPECT_EQ(lida.Empresa().RazaoSocial, QStringLiteral("COMERCIO ALFA E FILHOS"));
    EXPECT_EQ(lida.Empresa().Endereco().Logradouro, QStringLiteral("RUA D'AGUA 10"));
    // The text inscription comes back as the number 11222333000181.
    EXPECT_EQ(lida.Empresa().NumeroInscricao(), 11222333000181);
    EXPECT_EQ(lida.Arquivo, kArquivo);
    // 10.01 has no exact double, so it is compared in rounded cents: 10.01 * 100 rounds to 1001.
    EXPECT_EQ(qRound64(lida.ValorTotal * 100), 1001);

    TGuiaTrabalhador trabalhador;
    PreencherTrabalhador(trabalhador, kCodigoA, kPisA);
    ASSERT_TRUE(trabalhador.Gravar());
    trabalhador.Trabalhador().Nome = QStringLiteral("JOSE DE AVILA");
    // The worker guide is also updated in place, so one row remains, carrying the new name.
    ASSERT_TRUE(trabalhador.Gravar());
    EXPECT_EQ(Guias09(kCodigoA), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE NO_EMPREGADO = 'JOSE DE AVILA'")), 1);
}

TEST_F(Guias, AtualizarCodigoLevaAsGuiasDosTrabalhadores)
{
    GravarDuasGuias();
    TGuiaEmpresa guia;
    // Moves the employer guide from the provisional code to code A with the given total, and takes
    // its worker guides along.
    ASSERT_TRUE(guia.AtualizarCodigo(kProvisorio, kCodigoA, 1234.57)) << guia.Mensagem.toStdString();
    EXPECT_EQ(Guias08(kProvisorio), 0);
    EXPECT_EQ(Guias08(kCodigoA), 1);
    EXPECT_EQ(Guias09(kProvisorio), 0);
    EXPECT_EQ(Guias09(kCodigoA), 2);
    EXPECT_EQ(Guias09(kCodigoB), 1); // another employer's workers stay
    // The total is matched in SQL against the literal 1234.57, so the stored amount is exact to
    // the cent.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE VR_TOTAL_RECOLHIDO = 1234.57 AND CO_BARRAS = ") +
                     TUtilitarios::SqlTexto(kCodigoA)),
              1);

    TGuiaTrabalhador trabalhadores;
    trabalhadores.CodigoBarras = kCodigoA;
    // An empty key list lists every worker guide under the code, ordered by the given column.
    ASSERT_TRUE(trabalhadores.ListarDaGuia({}, QStringLiteral("NU_PIS_GUIA")));
    EXPECT_EQ(trabalhadores.Quantidade(), 2);
    EXPECT_EQ(trabalhadores.Vinculo().PIS, kPisB); // ordered by PIS
    // The worker guide never had an inscription set, so the listing takes it from the employer
    // guide under the same code.
    EXPECT_EQ(trabalhadores.Vinculo().Inscricao, 11222333000181);
}

// A worker guide already under the new code makes the second update fail: the employer guide keeps
// its code too, in a transaction of its own or in the caller's, which stays usable for a retry.
TEST_F(Guias, AtualizarCodigoTudoOuNada)
{
    // Runs the same case twice: once with AtualizarCodigo opening its own transaction, once inside
    // one the test opens.
    for (const bool transacaoDeQuemChama : {false, true}) {
        SCOPED_TRACE(transacaoDeQuemChama ? "na transação de quem chama" : "em transação própria");
        // Each pass writes the same guides again, so both tables are emptied first.
        Executar(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL"));
        Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA"));
        GravarDuasGuias();
        TGuiaTrabalhador conflito;
        PreencherTrabalhador(conflito, kCodigoA, kPisA);
        // A worker guide with PIS A already sits under code A, so moving the provisional guide's
        // PIS A worker onto code A clashes.
        ASSERT_TRUE(conflito.Gravar());

        // The caller's transaction exists only in the second pass.
        std::optional<TTransacao> transacao;
        if (transacaoDeQuemChama)
            transacao.emplace(Banco());
        TGuiaEmpresa guia;
        EXPECT_FALSE(guia.AtualizarCodigo(kProvisorio, kCodigoA, 10.0));
        // The clash is reported as message code 0144.
        EXPECT_EQ(guia.Mensagem, QStringLiteral("0144"));
        // After the failure, the caller's transaction is still open; when AtualizarCodigo used its
        // own, nothing is left open.
        EXPECT_EQ(Banco().InTransaction(), transacaoDeQuemChama);
        EXPECT_EQ(Guias08(kProvisorio), 1);
        EXPECT_EQ(Guias08(kCodigoA), 0);
        EXPECT_EQ(Guias09(kProvisorio), 2);
        EXPECT_EQ(Guias09(kCodigoA), 1);

        // The retry to an unused code C succeeds in the same transaction, so the failure did not
        // spoil it.
        ASSERT_TRUE(guia.AtualizarCodigo(kProvisorio, kCodigoC, 10.0)) << guia.Mensagem.toStdString();
        if (transacao)
            transacao->Confirmar();
        EXPECT_EQ(Guias08(kProvisorio), 0);
        EXPECT_EQ(Guias08(kCodigoC), 1);
        EXPECT_EQ(Guias09(kProvisorio), 0);
        EXPECT_EQ(Guias09(kCodigoC), 2);
        EXPECT_EQ(Guias09(kCodigoA), 1); // the clashing guide is not taken along
    }
}

// Re-keying a code that has no employer guide changes nothing, not even worker guides left under it.
TEST_F(Guias, AtualizarCodigoSemAGuiaAntigaFalha)
{
    // Same two passes as above. Here the guide being moved does not exist at all.
    for (const bool transacaoDeQuemChama : {false, true}) {
        SCOPED_TRACE(transacaoDeQuemChama ? "na transação de quem chama" : "em transação própria");
        Executar(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL"));
        Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA"));
        GravarDuasGuias();
        // A worker guide under code A with no employer guide for A.
        TGuiaTrabalhador orfa;
        PreencherTrabalhador(orfa, kCodigoA, kPisA);
        ASSERT_TRUE(orfa.Gravar());

        std::optional<TTransacao> transacao;
        if (transacaoDeQuemChama)
            transacao.emplace(Banco());
        TGuiaEmpresa guia;
        guia.CodigoBarras = kCodigoA;
        // Code A has no employer guide, so the move fails.
        EXPECT_FALSE(guia.AtualizarCodigo(kCodigoA, kCodigoC, 10.0));
        EXPECT_FALSE(guia.Mensagem.isEmpty());
        // The record keeps the code it had before the failed call.
        EXPECT_EQ(guia.CodigoBarras.toStdString(), kCodigoA.toStdString());
        EXPECT_EQ(Banco().InTransaction(), transacaoDeQuemChama);
        // Confirming the caller's transaction shows that nothing was left pending to be written.
        if (transacao)
            transacao->Confirmar();
        EXPECT_EQ(Guias08(kCodigoC), 0);
        EXPECT_EQ(Guias09(kCodigoC), 0);
        EXPECT_EQ(Guias09(kCodigoA), 1);
        EXPECT_EQ(Guias08(kProvisorio), 1);
        EXPECT_EQ(Guias09(kProvisorio), 2);
    }
}

TEST_F(Guias, AtualizarCodigoDentroDaTransacaoDeQuemChama)
{
    GravarDuasGuias();
    {
        TTransacao transacao(Banco());
        TGuiaEmpresa guia;
        ASSERT_TRUE(guia.AtualizarCodigo(kProvisorio, kCodigoA, 10.0));
        EXPECT_TRUE(Banco().InTransaction()); // not committed on its own
    }                                         // the caller rolls back
    EXPECT_EQ(Guias08(kProvisorio), 1);
    EXPECT_EQ(Guias09(kProvisorio), 2);
    EXPECT_EQ(Guias09(kCodigoA), 0);
}

TEST_F(Guias, RetornoSemCodigoNaoFazNada)
{
    GravarDuasGuias();
    const qint64 antes = Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"));
    TGuiaEmpresa guia;
    // A code of blanks counts as no code, so GravarRetorno must refuse it.
    PreencherEmpresa(guia, QStringLiteral("   "), QStringLiteral("SEM CODIGO"));
    guia.Banco = QStringLiteral("104");
    EXPECT_FALSE(guia.GravarRetorno());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), antes);
    // No row got a bank number.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO IS NOT NULL")), 0);
}

TEST_F(Guias, RetornoCompletaAGuiaGravadaEAchaAQuitada)
{
    GravarDuasGuias();
    TGuiaEmpresa guia;
    PreencherEmpresa(guia, kCodigoB, QStringLiteral("SERVICOS BETA"));
    guia.Banco = QStringLiteral("104");
    guia.Agencia = QStringLiteral("1234");
    guia.DataQuitacao = Datas::Codificar(2024, 7, 16);
    guia.DataProcessamento = Datas::Codificar(2024, 7, 17);
    // The return completes the existing row under code B instead of adding a row.
    ASSERT_TRUE(guia.GravarRetorno());
    EXPECT_EQ(Guias08(kCodigoB), 1);

    // Looks the guide up by the bond alone: inscription type and number, PIS, category and
    // admission date.
    TGuiaTrabalhador quitada;
    quitada.Vinculo().TipoInscricao = 1;
    quitada.Vinculo().Inscricao = 11222333000181;
    quitada.Vinculo().PIS = kPisA;
    quitada.Vinculo().Categoria = 1;
    quitada.Vinculo().DataAdmissao = Datas::Codificar(2010, 3, 1);
    ASSERT_TRUE(quitada.LocalizarQuitada());
    // PIS A has guides under both codes. Only code B received a return here, so that is the one
    // found.
    EXPECT_EQ(quitada.CodigoBarras, kCodigoB); // not the provisional guide of the same bond
    EXPECT_EQ(quitada.Quantidade(), 1);
}

TEST_F(Guias, ListarPorCodigos)
{
    GravarDuasGuias();
    TGuiaEmpresa guia;
    // Lists the employer guides of the given codes, ordered by the given column.
    ASSERT_TRUE(guia.ListarPorCodigos({kCodigoB}, QStringLiteral("NO_RAZAO_SOCIAL")));
    EXPECT_EQ(guia.Quantidade(), 1);
    EXPECT_EQ(guia.CodigoBarras, kCodigoB);
    ASSERT_TRUE(guia.ListarPorCodigos({kCodigoB, kProvisorio}, QStringLiteral("NO_RAZAO_SOCIAL")));
    EXPECT_EQ(guia.Quantidade(), 2);
    // Ordered by name, "COMERCIO ALFA" (the provisional guide) comes before "SERVICOS BETA".
    EXPECT_EQ(guia.Empresa().RazaoSocial, QStringLiteral("COMERCIO ALFA"));
    // Code A has no employer guide, and no order column is given; the call returns false.
    EXPECT_FALSE(guia.ListarPorCodigos({kCodigoA}, QString()));
}

TEST_F(Guias, ExcluirLevaAsGuiasDosTrabalhadores)
{
    GravarDuasGuias();
    TGuiaEmpresa guia;
    guia.CodigoBarras = kCodigoB;
    // Deletes guide B and its worker guides; the provisional guide's two workers remain.
    ASSERT_TRUE(guia.ExcluirGuia());
    EXPECT_EQ(Guias08(kCodigoB), 0);
    EXPECT_EQ(Guias09(kCodigoB), 0);
    EXPECT_EQ(Guias09(kProvisorio), 2);

    // The identifier is always text; one that is not 30 digits deletes nothing.
    EXPECT_FALSE(guia.ExcluirArquivo(kArquivo.left(29) + QStringLiteral("' OR '1' = '1")));
    // The malformed identifier deleted nothing, so the provisional guide is still there.
    EXPECT_EQ(Guias08(kProvisorio), 1);
    // Deletes every employer guide written with kArquivo, now only the provisional one, together
    // with its worker guides.
    ASSERT_TRUE(guia.ExcluirArquivo(kArquivo));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 0);
}

TEST_F(Guias, LinhasDoArquivoEmOrdem)
{
    // The lines are inserted out of order (2, 1, 3); LinhasDoArquivo must return them by line
    // number.
    for (const int linha : {2, 1, 3})
        Executar(QStringLiteral("INSERT INTO SFGTBG14_OCORRENCIA_GUIA (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA, "
                                "DE_LINHA_ARQUIVO) VALUES ('%1', %2, 'linha %2')")
                     .arg(kArquivo)
                     .arg(linha));
    TGuiaEmpresa guia;
    const TResultadoPtr linhas = guia.LinhasDoArquivo(kArquivo);
    ASSERT_TRUE(linhas);
    QStringList lidas;
    for (linhas->Primeiro(); !linhas->Fim(); linhas->Proximo())
        lidas << linhas->Campo(0).AsString();
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("linha 1"), QStringLiteral("linha 2"), QStringLiteral("linha 3")}));
    // An empty identifier gives a null result.
    EXPECT_FALSE(guia.LinhasDoArquivo(QString()));
}

// The bulk insert binds each amount as its two-decimal text: the stored cents are exact, even
// where the double sits just below the cent.
TEST_F(Guias, InclusaoEmLoteGuardaOsCentavosExatos)
{
    TGuiaTrabalhador guia;
    PreencherTrabalhador(guia, kCodigoA, kPisA);
    // One bound value for each "?" placeholder in the insert statement.
    const QVector<QVariant> valores = guia.ValoresInclusao();
    EXPECT_EQ(valores.size(), TGuiaTrabalhador::SqlInclusao().count(QLatin1Char('?')));
    TGuiaTrabalhador outra;
    PreencherTrabalhador(outra, kCodigoA, kPisB);
    outra.Rescisao().RemuneracaoRescisao = 0.29;
    // Inserts both worker guides with one batched statement and two rows of values.
    Banco().ExecSqlLote(TGuiaTrabalhador::SqlInclusao(), {valores, outra.ValoresInclusao()});

    // Amounts are multiplied by 100 and cast in SQL, so cents are compared as integers. Sorting by
    // PIS descending puts kPisA first.
    const TResultadoPtr r = Banco().OpenQuery(QStringLiteral(
        "SELECT CAST(VR_REMUNERACAO_RESCISAO * 100 AS BIGINT) AS REMUNERACAO, "
        "CAST(VR_MULTA_RESCISORIA * 100 AS BIGINT) AS SALDO, CAST(VR_DEPOSITO_RESCISAO * 100 AS BIGINT) AS DEPOSITO, "
        "CAST(VR_MULTA_CNTRO_MULTA_RESCISORIA * 100 AS BIGINT) AS MULTA, NO_EMPREGADO, DT_DISSIDIO, "
        "DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA FROM SFGTBG09_GUIA_INDIVIDUAL ORDER BY NU_PIS_GUIA DESC"));
    ASSERT_EQ(r->Quantidade(), 2);
    EXPECT_EQ(r->Campo(QStringLiteral("REMUNERACAO")).AsInteger(), 123457);
    // SaldoRescisorio is stored in VR_MULTA_RESCISORIA, read here as SALDO. Its 0.29 is a double
    // just below the cent and must still give 29.
    EXPECT_EQ(r->Campo(QStringLiteral("SALDO")).AsInteger(), 29);
    EXPECT_EQ(r->Campo(QStringLiteral("DEPOSITO")).AsInteger(), 9876543210999);
    EXPECT_EQ(r->Campo(QStringLiteral("MULTA")).AsInteger(), 7);
    EXPECT_EQ(r->Campo(QStringLiteral("NO_EMPREGADO")).AsString(), QStringLiteral("JOSE D'AVILA"));
    // The date was never set, so it is stored as null.
    EXPECT_TRUE(r->Campo(QStringLiteral("DT_DISSIDIO")).IsNull());
    EXPECT_EQ(Datas::ParaQDate(r->Campo(QStringLiteral("DT_ADMISSAO_GUIA")).AsDateTime()), QDate(2010, 3, 1));
    r->Proximo();
    // The second row is kPisB; its remuneration of 0.29 also gives 29.
    EXPECT_EQ(r->Campo(QStringLiteral("REMUNERACAO")).AsInteger(), 29);

    // Read back through the record, under its employer guide: the same amounts and dates.
    TGuiaEmpresa empresa;
    PreencherEmpresa(empresa, kCodigoA, QStringLiteral("COMERCIO ALFA"));
    // Writes the employer guide under code A before listing its worker guides through the record.
    ASSERT_TRUE(empresa.Gravar());
    TGuiaTrabalhador lida;
    lida.CodigoBarras = kCodigoA;
    // The key is PIS A followed by digits that match the admission date 01/03/2010 and category 1
    // of the filled bond.
    ASSERT_TRUE(lida.ListarDaGuia({QString::number(kPisA) + QStringLiteral("010320101")}, QString()))
        << lida.Mensagem.toStdString();
    EXPECT_EQ(lida.Quantidade(), 1);
    EXPECT_EQ(lida.Vinculo().PIS, kPisA);
    EXPECT_EQ(lida.Vinculo().CodigoMovimentacao, QStringLiteral("I1"));
    EXPECT_EQ(lida.Vinculo().AvisoPrevio, 2);
    EXPECT_EQ(qRound64(lida.Rescisao().RemuneracaoRescisao * 100), 123457);
    EXPECT_EQ(Datas::ParaQDate(lida.Vinculo().DataMovimentacao), QDate(2024, 6, 30));
}

} // namespace
