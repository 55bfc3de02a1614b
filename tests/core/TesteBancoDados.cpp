// The database access layer against the delivered database: the transaction rule, the result
// set, the SQL log.
#include "BaseTeste.h"

#include "unExcecoes.h"
#include "unFBUtils.h"
#include "unTransacao.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace {

// Builds on the shared database fixture and adds two helpers: one that inserts a state code and
// one that reads the SQL log back.
class BancoDados : public TBaseTeste {
protected:
    void InserirUF(const QString &sigla) const
    {
        // Inserting the same state code twice makes the second insert throw `EBancoDados`, as the
        // tests below rely on.
        Executar(QStringLiteral("INSERT INTO SFGTBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('%1')").arg(sigla));
    }
    QString LerLog() const
    {
        // A log that cannot be opened reads as an empty string, so the format checks fail instead
        // of the test crashing.
        QFile log(TDBUtils::CaminhoLog());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

TEST_F(BancoDados, SelectSemLinhasDevolveResultadoVazioComColunas)
{
    // A query that returns no rows still reports its columns in the order of the SELECT, with a
    // count of 0 and already at its end.
    const TResultadoPtr r = Banco().OpenQuery(QStringLiteral("SELECT NU_PIS, NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = -1"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Quantidade(), 0);
    EXPECT_TRUE(r->Fim());
    EXPECT_EQ(r->Colunas(), (QStringList{QStringLiteral("NU_PIS"), QStringLiteral("NO_EMPREGADO")}));
}

TEST_F(BancoDados, SegundoComandoFalhaPrimeiroFicaGravado)
{
    // Outside a transaction each statement is committed on its own. The first row stays after the
    // duplicate fails, and no transaction is left open.
    InserirUF(QStringLiteral("XX"));
    EXPECT_THROW(InserirUF(QStringLiteral("XX")), EBancoDados);
    EXPECT_FALSE(Banco().InTransaction());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'XX'")), 1);
}

TEST_F(BancoDados, RollbackEscondeLinhaQueOSelectViu)
{
    Banco().StartTransaction();
    // The same connection sees its own uncommitted row before the rollback removes it.
    InserirUF(QStringLiteral("YY"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'YY'")), 1);
    EXPECT_TRUE(Banco().InTransaction());
    Banco().Rollback();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'YY'")), 0);
}

TEST_F(BancoDados, FalhaDentroDaTransacaoNaoDesfazSozinha)
{
    Banco().StartTransaction();
    InserirUF(QStringLiteral("ZZ"));
    // Inside a transaction the failure does not roll anything back. The transaction stays open,
    // and committing keeps the first row.
    EXPECT_THROW(InserirUF(QStringLiteral("ZZ")), EBancoDados);
    EXPECT_TRUE(Banco().InTransaction());
    Banco().Commit();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'ZZ'")), 1);
}

TEST_F(BancoDados, TransacaoGuardaDesfazSemConfirmarEGravaAoConfirmar)
{
    {
        // A `TTransacao` destroyed without `Confirmar` rolls back, so W1 is gone. With
        // `Confirmar`, W2 is committed, which gives the count of 1.
        TTransacao t(Banco());
        InserirUF(QStringLiteral("W1"));
    }
    EXPECT_FALSE(Banco().InTransaction());
    {
        TTransacao t(Banco());
        InserirUF(QStringLiteral("W2"));
        t.Confirmar();
    }
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF IN ('W1', 'W2')")), 1);
}

TEST_F(BancoDados, ChamadasForaDeOrdemLevantamErro)
{
    // Commit and rollback without an open transaction throw, and so does starting a second
    // transaction.
    EXPECT_THROW(Banco().Commit(), EBancoDados);
    EXPECT_THROW(Banco().Rollback(), EBancoDados);
    Banco().StartTransaction();
    EXPECT_THROW(Banco().StartTransaction(), EBancoDados);
    // The open transaction is rolled back so the test ends with no transaction pending.
    Banco().Rollback();
}

TEST_F(BancoDados, DoisPontosDentroDeLiteralPassamSemAlteracao)
{
    // The colons inside the string literal must not be read as named parameters. The text comes
    // back unchanged.
    Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9901, 'Início às 10:30 :parametro')"));
    const TResultadoPtr r = Banco().OpenQuery(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9901"));
    EXPECT_EQ(r->Campo(QStringLiteral("DE_MENSAGEM")).AsString(), QStringLiteral("Início às 10:30 :parametro"));
}

TEST_F(BancoDados, TiposVoltamComoOsRegistrosEsperam)
{
    Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO, NU_INSCRICAO_CPF) "
                            "VALUES (12345678901, 'JOÃO D''ÁVILA', '1980-02-29', 99999999999)"));
    const TResultadoPtr r = Banco().OpenQuery(QStringLiteral("SELECT * FROM SFGTBG03_EMPREGADO"));
    // The 11-digit PIS needs a 64-bit integer. The doubled quote in the SQL is stored as a single
    // quote.
    EXPECT_EQ(r->Campo(QStringLiteral("NU_PIS")).AsInteger(), 12345678901LL);
    EXPECT_EQ(r->Campo(QStringLiteral("NO_EMPREGADO")).AsString(), QStringLiteral("JOÃO D'ÁVILA"));
    // A date read as a string comes back as day/month/year.
    EXPECT_EQ(r->Campo(QStringLiteral("DT_NASCIMENTO")).AsString(), QStringLiteral("29/02/1980"));
    // A null column reads as `DataVazia` when taken as a date, and `IsNull` reports it.
    EXPECT_EQ(r->Campo(QStringLiteral("NU_GRAU_INSTRUCAO")).AsDateTime(), DataVazia);
    EXPECT_TRUE(r->Campo(QStringLiteral("NU_GRAU_INSTRUCAO")).IsNull());
    // An unknown column name throws `ENegocio`, not a database error.
    EXPECT_THROW(r->Campo(QStringLiteral("NAO_EXISTE")), ENegocio);
}

// The widest values the files and windows hand over fit their columns.
TEST_F(BancoDados, ColunasGuardamOsMaioresValoresDosArquivos)
{
    // The path is longer than 300 characters, so `NM_ARQUIVO` must hold at least that many.
    const QString caminho = QStringLiteral("/home/escritorio/") + QString(300, QLatin1Char('p')) + QStringLiteral("/GuiaTORV.KD");
    const struct {
        QString insert;
        QString select;
        QString esperado;
    } casos[] = {
        {QStringLiteral("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO) "
                        "VALUES ('1', 99999999999999999, 99999999999999)"),
         QStringLiteral("SELECT NU_ESTABELECIMENTO FROM SFGTBG20_EMPRESA_HMLGO"), QStringLiteral("99999999999999")},
        {QStringLiteral("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_ESTABELECIMENTO, NU_PIS) "
                        "VALUES ('1', 11222333000181, 99999999999)"),
         QStringLiteral("SELECT NU_ESTABELECIMENTO FROM SFGTBG21_EMPREGADO_HMLGO"), QStringLiteral("11222333000181")},
        {QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NM_ARQUIVO) VALUES ('1', '%1')").arg(caminho),
         QStringLiteral("SELECT NM_ARQUIVO FROM SFGTBG13_ARQUIVO"), caminho},
    };
    for (const auto &c : casos) {
        EXPECT_NO_THROW(Executar(c.insert)) << c.insert.left(60).toStdString();
        const TResultadoPtr r = Banco().OpenQuery(c.select);
        // The row must come back, proving the insert stored the full value rather than failing
        // quietly.
        ASSERT_FALSE(r->Vazio()) << c.select.toStdString();
        EXPECT_EQ(r->Campo(0).AsString(), c.esperado) << c.select.toStdString();
    }
}

TEST_F(BancoDados, ComLogLigadoCadaComandoDeixaUmaEntradaNoFormato)
{
    Banco().LogSql = true;
    // The window title is set only for the SELECT, so only that entry begins with it. The failing
    // INSERT entry starts with blank lines instead.
    dialogos.tituloJanela = QStringLiteral("Janela Ativa");
    Banco().OpenQuery(QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO"));
    dialogos.tituloJanela.clear();
    EXPECT_THROW(Executar(QStringLiteral("INSERT INTO TABELA_INEXISTENTE (A) VALUES (1)")), EBancoDados);
    Banco().LogSql = false;
    // With logging turned off, the DELETE must leave no trace in the log.
    Executar(QStringLiteral("DELETE FROM SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'QQ'"));

    const QString log = LerLog();
    const QString data = QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d ----------------------\n");
    const QRegularExpression sucesso(QStringLiteral("^\nJanela Ativa\n") + data
                                     + QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO\n"
                                                      "Tempo \\d\\d:\\d\\d:\\d\\d a \\d\\d:\\d\\d:\\d\\d Diferença \\d\\d:\\d\\d:\\d\\d\n"
                                                      "SUCESSO {13}-{22}\n\n"));
    EXPECT_TRUE(sucesso.match(log).hasMatch()) << log.toStdString();
    const QRegularExpression erro(QStringLiteral("\n\n\n") + data
                                  + QStringLiteral("INSERT INTO TABELA_INEXISTENTE \\(A\\) VALUES \\(1\\)\n"
                                                   "ERRO {14}-{22}\n[^\n]*TABELA_INEXISTENTE[^\n]*\n"));
    EXPECT_TRUE(erro.match(log).hasMatch()) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("DELETE")));
}

TEST_F(BancoDados, CommitRecusadoDeixaErroNoLogELevanta)
{
    // A commit trigger refuses the transaction that holds the marked row: the statement itself
    // runs, and only the commit of its own transaction fails.
    Executar(QStringLiteral("CREATE EXCEPTION E_RECUSA_TESTE 'recusada ao confirmar'"));
    // The trigger fires at commit, after the INSERT itself has run, so the refusal comes from the
    // commit of that statement's own transaction.
    Executar(QStringLiteral("CREATE TRIGGER T_RECUSA_TESTE ON TRANSACTION COMMIT AS BEGIN IF (EXISTS (SELECT 1 FROM "
                            "SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'RC')) THEN EXCEPTION E_RECUSA_TESTE; END"));
    Banco().LogSql = true;
    // The OK insert is committed before the marked row exists, so the trigger lets it through.
    InserirUF(QStringLiteral("OK"));
    QString mensagem;
    try {
        InserirUF(QStringLiteral("RC"));
    } catch (const EBancoDados &e) {
        mensagem = e.Mensagem();
    }
    Banco().LogSql = false;
    EXPECT_TRUE(mensagem.contains(QStringLiteral("recusada ao confirmar"))) << mensagem.toStdString();
    // After the refused commit no transaction is left open, and only the OK row is stored.
    EXPECT_FALSE(Banco().InTransaction());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF IN ('OK', 'RC')")), 1);

    const QString log = LerLog();
    const QRegularExpression entrada(QStringLiteral("\n(INSERT[^\n]*)\n(SUCESSO|ERRO) +-+\n"));
    QStringList entradas;
    for (auto it = entrada.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The log is reduced to pairs of outcome and INSERT statement, so the check ignores
        // timestamps and padding.
        entradas << m.captured(2) + QLatin1Char(' ') + m.captured(1);
    }
    EXPECT_EQ(entradas,
              (QStringList{QStringLiteral("SUCESSO INSERT INTO SFGTBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('OK')"),
                           QStringLiteral("ERRO INSERT INTO SFGTBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('RC')")}))
        << log.toStdString();
    // The log ends with the exception's message, placed after the ERRO entry.
    EXPECT_TRUE(log.trimmed().endsWith(mensagem)) << log.toStdString();
}

TEST_F(BancoDados, CadaThreadUsaSuaPropriaConexaoETransacao)
{
    // The cast gives access to `FecharConexaoDaThread`, which the worker calls before it finishes.
    auto *fb = dynamic_cast<TIbxUtils *>(&Banco());
    ASSERT_NE(fb, nullptr);
    Banco().StartTransaction();
    InserirUF(QStringLiteral("T1"));
    qint64 vistoPeloTrabalhador = -1;
    bool trabalhadorEmTransacao = true;
    // The worker reads on its own connection, which has no transaction open and cannot see T1
    // while the main thread's transaction is uncommitted.
    std::unique_ptr<QThread> trabalhador(QThread::create([&] {
        trabalhadorEmTransacao = fb->InTransaction();
        vistoPeloTrabalhador = Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'T1'"));
        fb->FecharConexaoDaThread();
    }));
    trabalhador->start();
    // The main thread waits for the worker before committing, so the worker's read happens before
    // T1 is committed.
    trabalhador->wait();
    Banco().Commit();
    EXPECT_FALSE(trabalhadorEmTransacao);
    EXPECT_EQ(vistoPeloTrabalhador, 0) << "the worker must not see another connection's uncommitted row";
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'T1'")), 1);
}

} // namespace
