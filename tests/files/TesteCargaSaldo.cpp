// The load of the bank's balance file: files made by the generator of the bank's answer, one
// fault per rule family, the clean file stored to the cent, the file's validity over all its
// records, accounts of bonds in a collection held back, an interrupted load completed by a second
// one, and the balance refresh of an employer without an account.
#include "../calc/TesteMovimentoApoio.h"

#include "unArqCargaSaldo.h"
#include "unProtocolo.h"
#include "unSistema.h"
#include "unSolicitacaoSaldoRecisorio.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTexto1252.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

using namespace ApoioMovimento;

namespace
{

// Asks the job to stop once it has stored so many records.
class TCancelarApos : public TAcompanhamento
{
public:
    // `passos` is the number of records stored in phase 3 after which cancelling is requested. For
    // example, 3 means header, employer and A's account, and 4 adds B's first account (2 accounts
    // stored).
    explicit TCancelarApos(int passos) : m_passos(passos) {}
    // Only phase 3 counts progress. Leaving it stops the counting but keeps `m_dados`.
    void Fase(int fase) override { m_gravando = fase == 3; }
    // Steps reported outside phase 3 are ignored.
    void Avancar(bool) override
    {
        if (m_gravando)
            ++m_dados;
    }
    // Becomes true on the `passos`-th step of phase 3 and stays true while that phase lasts.
    bool Cancelado() const override { return m_gravando && m_dados >= m_passos; }

private:
    int m_passos;
    // Steps seen while storing; never reset.
    int m_dados = 0;
    bool m_gravando = false;
};

class CargaSaldo : public TTesteMovimento
{
protected:
    // Every bond starts out of the collection (state 0). Tests that need a bond in one set it
    // explicitly afterwards.
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        // The generator's inputs and outputs live in this folder. Without it every later path
        // would be invalid.
        ASSERT_TRUE(m_saida.isValid());
        // Out of the collection unless a test says otherwise.
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
    }

    // The bonds as the generator takes them: A with one account, B with two, D of the other employer.
    QString Vinculos() const
    {
        // Each line is one account in tab-separated fields: 1, the CNPJ, the PIS, 1, the date
        // 01032010, an empty field and the balance in cents. For example, 123456789 becomes
        // 1234567.89, and B's 1 and 2 add up to 0.03.
        const QString caminho = m_saida.filePath(QStringLiteral("vinculos.tsv"));
        QFile arquivo(caminho);
        // On an open failure the empty path is passed on to the generator, whose failure then
        // shows in `Gerar`'s exit-code check.
        if (!arquivo.open(QIODevice::WriteOnly))
            return {};
        const auto linha = [](qint64 cnpj, qint64 pis, const char *saldo) {
            return QStringLiteral("1\t%1\t%2\t1\t01032010\t\t%3\n").arg(cnpj).arg(pis).arg(QLatin1String(saldo));
        };
        arquivo.write((linha(Cnpj, PisA, "123456789") + linha(Cnpj, PisB, "1") + linha(Cnpj, PisB, "2") +
                       linha(CnpjOutra, PisD, "99999999999"))
                          .toUtf8());
        return caminho;
    }

    // Runs the generator of the bank's answer; its label ("fault<TAB>line<TAB>code") when asked
    // for a fault.
    QString Gerar(const QStringList &opcoes, const QString &nome = QStringLiteral("SALDO.KD")) const
    {
        // Runs the script with python3, the bonds file and the output path, with `opcoes` appended
        // last. It waits up to 60 s and reports stderr on a non-zero exit.
        QProcess processo;
        processo.start(QStringLiteral("python3"),
                       QStringList{QStringLiteral(TORV_SOURCE_DIR "/tools/gerar_saldo_banco.py"),
                                   QStringLiteral("--vinculos"), Vinculos(), QStringLiteral("--saida"),
                                   m_saida.filePath(nome)} +
                           opcoes);
        EXPECT_TRUE(processo.waitForFinished(60000));
        EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
        // Trimmed stdout is empty for a clean file and the tab-separated label for a fault.
        return QString::fromUtf8(processo.readAllStandardOutput()).trimmed();
    }
    QString Arquivo(const QString &nome = QStringLiteral("SALDO.KD")) const { return m_saida.filePath(nome); }

    // Rewrites the generated file with its lines changed.
    void MudarLinhas(const std::function<void(QStringList &)> &mudar) const
    {
        // The file is decoded from code page 1252 and rewritten the same way, with CRLF after
        // every line including the last.
        QFile arquivo(Arquivo());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        QStringList linhas = Texto1252::DividirLinhas(Texto1252::Decodificar(arquivo.readAll()));
        arquivo.close();
        // With A, B, B under the first employer and D under the second, the lines run: header 1,
        // employer 2, accounts 3 to 5, trailer 6, employer 7, account 8, trailer 9, file trailer
        // 10. A failed ASSERT here only leaves this helper.
        ASSERT_EQ(linhas.size(), 10) << "header, two employers with their trailers, four accounts, file trailer";
        mudar(linhas);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(Texto1252::Codificar(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    bool Carregar(TArqCargaSaldo &carga, TAcompanhamento &acompanhamento,
                  const QString &nome = QStringLiteral("SALDO.KD")) const
    {
        // `NomeArquivo` must be set before `Importar`, which reads the file from it.
        carga.NomeArquivo = Arquivo(nome);
        return carga.Importar(acompanhamento);
    }
    bool Carregar(TArqCargaSaldo &carga, const QString &nome = QStringLiteral("SALDO.KD")) const
    {
        // A plain `TAcompanhamento` for loads that are not meant to be cancelled.
        TAcompanhamento ninguem;
        return Carregar(carga, ninguem, nome);
    }

    // The findings of the balance file as "line:code", in line order.
    QStringList Achados() const
    {
        // Only findings of file type 2 (the balance file) are read. They are sorted so lists can
        // be compared exactly.
        QStringList achados;
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT NU_LINHA_ERRO, NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                             "WHERE NU_ARQUIVO = 2 ORDER BY NU_LINHA_ERRO, NU_MENSAGEM"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            achados << QStringLiteral("%1:%2").arg(r->Campo(0).AsInteger()).arg(r->Campo(1).AsInteger());
        return achados;
    }
    // Counts the accounts of the bond keyed by PIS, the fixture's admission date and the employer
    // number.
    int Contas(qint64 pis, qint64 cnpj = Cnpj) const
    {
        return Valor(QStringLiteral("COUNT(*)"),
                     QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") + Chave(pis, Admissao, cnpj).Condicao())
            .toInt();
    }
    int TodasAsContas() const
    {
        return Valor(QStringLiteral("COUNT(*)"), QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")).toInt();
    }
    // The bond's rescission balance and its origin, as "origin amount".
    QString SaldoRescisao(qint64 pis, qint64 cnpj = Cnpj) const
    {
        // A null amount is shown as "nulo", so a load that clears a balance can be told from one
        // that writes 0.00.
        return Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO || ' ' || COALESCE(CAST(VR_SALDO_RESCISORIO AS "
                                    "VARCHAR(20)), 'nulo')"),
                     QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + Chave(pis, Admissao, cnpj).Condicao());
    }

    // Removed with the fixture, so every test starts with an empty output folder.
    QTemporaryDir m_saida;
};

// ------------------------------------------------------------------------------ one fault per family

struct TCasoFalha {
    const char *falha;
    // Accounts are expected both in the load's count and in the table.
    int gravadas; // accounts stored despite it
};

class CargaSaldoFalha : public CargaSaldo, public ::testing::WithParamInterface<TCasoFalha>
{
};

TEST_P(CargaSaldoFalha, CodigoNaLinhaCertaENadaGravadoDoQueFalhou)
{
    // The label is "fault<TAB>line<TAB>code".
    const TCasoFalha caso = GetParam();
    // The first account (A's) carries the fault when the fault is an account's.
    const QStringList rotulo = Gerar({QStringLiteral("--falha"), QLatin1String(caso.falha)}).split(QLatin1Char('\t'));
    ASSERT_EQ(rotulo.size(), 3) << rotulo.join(QLatin1Char('|')).toStdString();
    // Both numbers go through `toInt`, so a code such as "0034" becomes 34 and matches the
    // integers `Achados` prints.
    const QString esperado = QStringLiteral("%1:%2").arg(rotulo[1].toInt()).arg(rotulo[2].toInt());

    TArqCargaSaldo carga;
    // The message rule: "0253" once anything was stored, "0401" for the structure fault, and
    // "0402" for the other faults that store nothing.
    EXPECT_FALSE(Carregar(carga));
    EXPECT_FALSE(carga.Valido());
    EXPECT_TRUE(Achados().contains(esperado)) << Achados().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(carga.ContasGravadas(), caso.gravadas);
    EXPECT_EQ(TodasAsContas(), caso.gravadas);
    EXPECT_EQ(carga.Mensagem, caso.gravadas > 0                                             ? QStringLiteral("0253")
                              : QLatin1String(caso.falha) == QLatin1String("tipo-registro") ? QStringLiteral("0401")
                                                                                            : QStringLiteral("0402"));
}

INSTANTIATE_TEST_SUITE_P(
    Familias, CargaSaldoFalha,
    ::testing::Values(
        // The header: nothing is read after an invalid one.
        TCasoFalha{"remessa", 0}, TCasoFalha{"servico", 0}, TCasoFalha{"fgts", 0}, TCasoFalha{"protocolo", 0},
        TCasoFalha{"data-gravacao", 0}, TCasoFalha{"brancos", 0}, TCasoFalha{"zeros", 0},
        // The structure stops everything.
        TCasoFalha{"tipo-registro", 0},
        // An invalid employer: its accounts stay out, the other employer's go in.
        TCasoFalha{"situacao-empresa", 1}, TCasoFalha{"inscricao-empresa", 1}, TCasoFalha{"data-credito", 1},
        TCasoFalha{"data-contabil", 1},
        // An invalid account: only that one stays out.
        TCasoFalha{"situacao-conta", 3}, TCasoFalha{"situacao-pis", 3}, TCasoFalha{"mes-competencia", 3},
        TCasoFalha{"ano-competencia", 3}, TCasoFalha{"pis", 3}, TCasoFalha{"saldo-numerico", 3},
        TCasoFalha{"admissao", 3}, TCasoFalha{"categoria", 3}, TCasoFalha{"vinculo-inexistente", 3},
        // Totals that do not match make the file invalid; the accounts themselves were sound.
        TCasoFalha{"quantidade-empresa", 4}, TCasoFalha{"total-empresa", 4}, TCasoFalha{"quantidade-1", 4},
        TCasoFalha{"quantidade-2", 4}, TCasoFalha{"quantidade-8", 4}, TCasoFalha{"total-arquivo", 4}),
    [](const ::testing::TestParamInfo<TCasoFalha> &info) {
        // Test names may hold only letters, digits and '_', so each '-' of the fault name is
        // replaced.
        std::string nome = info.param.falha;
        for (char &c : nome)
            if (c == '-')
                c = '_';
        return nome;
    });

// ------------------------------------------------------------------------------ clean file

TEST_F(CargaSaldo, ArquivoLimpoGravaContasESaldosAoCentavo)
{
    Gerar({});
    TArqCargaSaldo carga;
    ASSERT_TRUE(Carregar(carga)) << carga.Mensagem.toStdString() << ' '
                                 << Achados().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(carga.Valido());
    EXPECT_TRUE(Achados().isEmpty());
    // Four accounts belong to three bonds, because B has two.
    EXPECT_EQ(carga.ContasGravadas(), 4);
    EXPECT_EQ(carga.VinculosAtualizados(), 3);
    // A second account of the same bond is added beside the first.
    EXPECT_EQ(Contas(PisA), 1);
    EXPECT_EQ(Contas(PisB), 2);
    EXPECT_EQ(Contas(PisD, CnpjOutra), 1);
    // The cast shows the stored decimal exactly, with no floating-point rounding in the
    // comparison.
    EXPECT_EQ(Valor(QStringLiteral("CAST(VR_SALDO_RESCISORIO AS VARCHAR(20))"),
                    QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("1234567.89"));
    EXPECT_EQ(SaldoRescisao(PisA), QStringLiteral("C 1234567.89"));
    EXPECT_EQ(SaldoRescisao(PisB), QStringLiteral("C 0.03"));
    EXPECT_EQ(SaldoRescisao(PisD, CnpjOutra), QStringLiteral("C 999999999.99"));
    EXPECT_EQ(Valor(QStringLiteral("NU_EMPREGADO_NOLVA || ' ' || NU_EMPRESA_NOLVA || ' ' || "
                                   "CAST(DT_GRAVACAO_ARQUIVO AS VARCHAR(10)) || ' ' || CAST(DT_CREDITO_JUROS AS "
                                   "VARCHAR(10))"),
                    QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("50002 1001 2024-06-03 2024-06-01"));

    // Loading it again replaces the accounts instead of adding them.
    TArqCargaSaldo segunda;
    // After a second load of the same file the account total is still 4, and B's balance is still
    // the sum of its two accounts.
    ASSERT_TRUE(Carregar(segunda));
    EXPECT_EQ(TodasAsContas(), 4);
    EXPECT_EQ(SaldoRescisao(PisB), QStringLiteral("C 0.03"));
}

// ------------------------------------------------------------------------------ validity

TEST_F(CargaSaldo, ArquivoValidoSomenteSemNenhumAchado)
{
    // Bad last with good ones before, and bad first with good ones after: never valid.
    for (const char *conta : {"-1", "1"}) {
        // `--conta -1` puts the fault on the last account (D's) and 1 on the first (A's). Either
        // way the other three are stored and the file is still refused.
        SCOPED_TRACE(conta);
        Gerar({QStringLiteral("--falha"), QStringLiteral("situacao-pis"), QStringLiteral("--conta"),
               QLatin1String(conta)});
        TArqCargaSaldo carga;
        EXPECT_FALSE(Carregar(carga));
        EXPECT_FALSE(carga.Valido());
        EXPECT_EQ(carga.ContasGravadas(), 3);
        EXPECT_EQ(carga.Mensagem, QStringLiteral("0253"));
    }
}

TEST_F(CargaSaldo, ArquivoSoComCabecalhoETotalizadorRecusado)
{
    QFile arquivo(Arquivo());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // A header "0302FGTS" and a file trailer of '9' followed by zeros, each padded to 160
    // characters with CRLF. No employer or account lies between them, which the load answers with
    // "0401".
    arquivo.write(QByteArray("0302FGTS").leftJustified(160, ' ') + "\r\n" + QByteArray("9").leftJustified(160, '0') +
                  "\r\n");
    arquivo.close();
    TArqCargaSaldo carga;
    EXPECT_FALSE(Carregar(carga));
    EXPECT_EQ(carga.Mensagem, QStringLiteral("0401"));
    EXPECT_EQ(TodasAsContas(), 0);
}

// The file as the generator wrote it, changed line by line: the structure's findings, an
// employer record that fails taking its accounts out unchecked, and the account's employer
// number taken from its employer record.
TEST_F(CargaSaldo, RegistrosForaDoLugarEEmpresaQueFalha)
{
    struct TCaso {
        const char *nome;
        std::function<void(QStringList &)> mudar;
        QStringList achados;
        int contas;
    };
    // Overwrites the two characters at offset 115 of an account line. The fault family named
    // "situacao-pis" is written there.
    const auto situacaoPis = [](QString &linha, const char *valor) { linha.replace(115, 2, QLatin1String(valor)); };
    const std::vector<TCaso> casos = {
        {"registro depois do totalizador", [](QStringList &l) { l.append(l[2]); }, {QStringLiteral("11:135")}, 0},
        {"dois totalizadores", [](QStringList &l) { l.insert(l.size() - 1, l.last()); }, {QStringLiteral("11:401")}, 0},
        {"conta de uma empresa que falhou",
         [&](QStringList &l) {
             // Toggling the character at offset 85 of the first employer record between '2' and
             // '3' makes that employer fail. A's bad PIS situation then brings no finding of its
             // own, because the employer's accounts are not checked, and only D's account is
             // stored.
             l[1].replace(85, 1, l[1].at(85) == u'2' ? QStringLiteral("3") : QStringLiteral("2"));
             situacaoPis(l[2], "99");
         },
         {QStringLiteral("2:21")},
         1},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Findings and accounts from the previous case are cleared so each case's expectations
        // stand alone.
        Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
        Gerar({});
        MudarLinhas(caso.mudar);
        TArqCargaSaldo carga;
        EXPECT_FALSE(Carregar(carga));
        EXPECT_EQ(Achados(), caso.achados);
        EXPECT_EQ(TodasAsContas(), caso.contas);
    }
}

TEST_F(CargaSaldo, NumeroDaEmpresaNaNolvaVemDoRegistroDaEmpresa)
{
    Gerar({});
    // Overwrites the 14 characters at offset 1 of A's account line. Its employer number in NOLVA
    // still comes out as 1001, from the employer record.
    MudarLinhas([](QStringList &l) { l[2].replace(1, 14, QStringLiteral("00000000009999")); });
    TArqCargaSaldo carga;
    ASSERT_TRUE(Carregar(carga)) << Achados().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Valor(QStringLiteral("NU_EMPRESA_NOLVA"),
                    QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("1001"));
}

// ------------------------------------------------------------------------------ bonds in a collection

TEST_F(CargaSaldo, ContasDeVinculoEmRecolhimentoRetidasAteAConfirmacao)
{
    // A is in collection state 1 and B in state 2, and B already has an account numbered 777. The
    // load stores only D's account and leaves B's old one alone.
    AtualizarVinculo(PisA, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"));
    AtualizarVinculo(PisB, QStringLiteral("IC_ESTADO_MOVIMENTO = 2"));
    InserirConta(Chave(PisB), 777, 10.0);
    Gerar({});
    TArqCargaSaldo carga;
    ASSERT_TRUE(Carregar(carga)) << Achados().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(carga.ContasGravadas(), 1); // D only
    EXPECT_EQ(Contas(PisA), 0);
    EXPECT_EQ(Valor(QStringLiteral("NU_EMPREGADO_NOLVA"), QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE "
                                                                         "NU_PIS = %1")
                                                              .arg(PisB)),
              QStringLiteral("777"));
    // Held accounts keep the file's order (A, then B's two) with their bond state and the balance
    // in cents.
    const QList<TContaCarga> retidas = carga.ContasRetidas();
    ASSERT_EQ(retidas.size(), 3);
    EXPECT_EQ(retidas[0].Chave.PIS, PisA);
    EXPECT_EQ(retidas[0].EstadoVinculo, 1);
    EXPECT_EQ(retidas[0].SaldoCentavos, 123456789);
    EXPECT_EQ(retidas[2].EstadoVinculo, 2);

    // Confirming B's two accounts replaces its old one and takes it out of the collection.
    QString mensagem;
    // Confirming a subset works: A's account remains held and A stays in state 1.
    ASSERT_TRUE(TArqCargaSaldo::ConfirmarContas({retidas[1], retidas[2]}, mensagem)) << mensagem.toStdString();
    EXPECT_EQ(Contas(PisB), 2);
    EXPECT_EQ(SaldoRescisao(PisB), QStringLiteral("C 0.03"));
    EXPECT_EQ(EstadoGravado(PisB), 0);
    EXPECT_EQ(EstadoGravado(PisA), 1);
    EXPECT_EQ(Contas(PisA), 0);
}

TEST_F(CargaSaldo, ConfirmacaoQueFalhaNaoDeixaNada)
{
    AtualizarVinculo(PisA, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"));
    AtualizarVinculo(PisB, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"));
    InserirConta(Chave(PisA), 777, 10.0);
    Gerar({});
    TArqCargaSaldo carga;
    ASSERT_TRUE(Carregar(carga));
    QList<TContaCarga> retidas = carga.ContasRetidas();
    ASSERT_EQ(retidas.size(), 3);
    // B's second account names a bond that is gone: the insert fails after A's went in.
    retidas[2].Chave.Categoria = 0;
    QString mensagem;
    EXPECT_FALSE(TArqCargaSaldo::ConfirmarContas(retidas, mensagem));
    // "0144" is the answer when a confirmed account has no bond to go into.
    EXPECT_EQ(mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Valor(QStringLiteral("NU_EMPREGADO_NOLVA"),
                    QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("777"));
    EXPECT_EQ(EstadoGravado(PisA), 1);
    EXPECT_EQ(EstadoGravado(PisB), 1);
}

// The confirmed bond's complements are recomputed before their total is taken; a deposit whose
// index is missing undoes the whole confirmation.
TEST_F(CargaSaldo, ConfirmacaoRecalculaComplementosAntesDoTotal)
{
    AtualizarVinculo(PisA, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"));
    InserirConta(Chave(PisA), 777, 10.0);
    Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, %1, %2, 1, '2010-03-01', 1, 2011, 3, 1000, 99.99)")
                 .arg(Cnpj)
                 .arg(PisA));
    // The rescission total is set to the old deposit, 99.99.
    AtualizarRescisao(PisA, QStringLiteral("VR_DEPOSITO_CMPLO_SALDO = 99.99"));
    const TDateTime edital = Data(2012, 1, 1);
    // An edital is in force from 2012-01-01 but has no index for 03/2011 yet.
    EditalComplementos(edital);
    Gerar({});
    TArqCargaSaldo carga;
    ASSERT_TRUE(Carregar(carga));
    // Only A's held accounts are confirmed.
    QList<TContaCarga> retidas;
    for (const TContaCarga &c : carga.ContasRetidas())
        if (c.Chave.PIS == PisA)
            retidas << c;
    ASSERT_FALSE(retidas.isEmpty());
    const QString total = QStringLiteral("VR_DEPOSITO_CMPLO_SALDO");
    const QString rescisao = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + Chave(PisA).Condicao();

    QString mensagem;
    EXPECT_FALSE(TArqCargaSaldo::ConfirmarContas(retidas, mensagem)) << "no index for 03/2011";
    // The missing index fails the confirmation with "0372". A's old account 777 and its state 1
    // prove nothing was kept.
    EXPECT_EQ(mensagem, QStringLiteral("0372"));
    EXPECT_EQ(Valor(QStringLiteral("NU_EMPREGADO_NOLVA"),
                    QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("777"));
    EXPECT_EQ(EstadoGravado(PisA), 1);

    // With the index for 03/2011 present the same confirmation succeeds. The deposit becomes
    // 120.00, and the total must follow it rather than stay at the 99.99 set above.
    IndiceComplemento(2011, 3, 0.5, edital);
    ASSERT_TRUE(TArqCargaSaldo::ConfirmarContas(retidas, mensagem)) << mensagem.toStdString();
    EXPECT_EQ(
        Valor(QStringLiteral("VR_DEPOSITO"), QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(PisA))
            .toDouble(),
        120.00);
    EXPECT_EQ(Valor(total, rescisao).toDouble(), 120.00) << "the total of the deposits as they now are";
    EXPECT_EQ(EstadoGravado(PisA), 0);
}

// ------------------------------------------------------------------------------ interrupted

TEST_F(CargaSaldo, CargaInterrompidaAvisaESegundaCargaCompleta)
{
    Gerar({});
    TArqCargaSaldo primeira;
    // Header, employer and A's account: then the user cancels.
    TCancelarApos cancelar(3);
    // The cancelled load reports "0492" and marks itself interrupted. A's account, stored before
    // the cancel, stays.
    EXPECT_FALSE(Carregar(primeira, cancelar));
    EXPECT_TRUE(primeira.Interrompida());
    EXPECT_EQ(primeira.Mensagem, QStringLiteral("0492"));
    EXPECT_EQ(TodasAsContas(), 1);
    EXPECT_EQ(Contas(PisA), 1);

    TArqCargaSaldo segunda;
    // The second load stores every account without doubling A's.
    ASSERT_TRUE(Carregar(segunda));
    EXPECT_EQ(Contas(PisA), 1);
    EXPECT_EQ(Contas(PisB), 2);
    EXPECT_EQ(Contas(PisD, CnpjOutra), 1);
    EXPECT_EQ(SaldoRescisao(PisA), QStringLiteral("C 1234567.89"));
}

TEST_F(CargaSaldo, TarefaRelataInterrupcao)
{
    Gerar({});
    // The task form reports through fields rather than methods. With `passos` at 4 it keeps two
    // accounts.
    TCargaSaldo tarefa;
    tarefa.Arquivo = Arquivo();
    TCancelarApos cancelar(4);
    EXPECT_FALSE(tarefa.Executar(cancelar));
    EXPECT_TRUE(tarefa.Interrompida);
    EXPECT_EQ(tarefa.Mensagem, QStringLiteral("0492"));
    EXPECT_EQ(tarefa.ContasGravadas, 2);
}

// ------------------------------------------------------------------------------ other names

TEST_F(CargaSaldo, OutroNomeDoBancoComPisSituacao2FicaParaConfirmar)
{
    // The bank's name for B differs from the register's; A's differs only in letter case.
    const QString lista = m_saida.filePath(QStringLiteral("nomes.tsv"));
    QFile arquivo(lista);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // These lines carry more fields after the date: the bank's name, two amounts and a final 2.
    // The names differ from the register only for B, and A's only in letter case.
    arquivo.write(QStringLiteral("1\t%1\t%2\t1\t01032010\tjose da silva\t500\t0\t2\n"
                                 "1\t%1\t%3\t1\t01032010\tJOAO SOUZA\t700\t0\t2\n")
                      .arg(Cnpj)
                      .arg(PisA)
                      .arg(PisB)
                      .toUtf8());
    arquivo.close();
    QProcess processo;
    processo.start(QStringLiteral("python3"),
                   {QStringLiteral(TORV_SOURCE_DIR "/tools/gerar_saldo_banco.py"), QStringLiteral("--vinculos"), lista,
                    QStringLiteral("--saida"), Arquivo()});
    ASSERT_TRUE(processo.waitForFinished(60000));
    ASSERT_EQ(processo.exitCode(), 0);

    // The second load must refresh the single pending change, not add another. The count stays 1
    // and the row still holds B's bank name with confirmation N.
    for (int carga = 0; carga < 2; ++carga) {
        SCOPED_TRACE(carga);
        TArqCargaSaldo saldo;
        ASSERT_TRUE(Carregar(saldo)) << Achados().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(saldo.AlteracoesCriadas());
        // One pending change, refreshed by the second load rather than repeated.
        EXPECT_EQ(Valor(QStringLiteral("COUNT(*)"), QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL")),
                  QStringLiteral("1"));
        EXPECT_EQ(Valor(QStringLiteral("DE_CONTEUDO_ANTERIOR || ' ' || IC_CONFIRMACAO"),
                        QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL WHERE NU_PIS = %1").arg(PisB)),
                  QStringLiteral("JOAO SOUZA N"));
    }
    // Only PIS situation 1 counts into the bond's balance: a balance, not a null one.
    EXPECT_EQ(SaldoRescisao(PisB), QStringLiteral("C 0.00"));
}

// The bank's name for a worker, held for confirmation, is stored exactly as the bank wrote it: a
// quote, a double quote, a semicolon, a statement and code-page letters are text, never SQL.
TEST_F(CargaSaldo, NomeDoBancoComAspasGuardadoExato)
{
    const QString lista = m_saida.filePath(QStringLiteral("nomes.tsv"));
    const QString nomes[] = {
        QStringLiteral("JOAO D'AVILA"),         QStringLiteral("JOAO \"SOUZA\""), QStringLiteral("JOAO; SOUZA"),
        QStringLiteral("X'); DROP TABLE Y;--"), QStringLiteral("JOÃO CONCEIÇÃO"),
    };
    for (const QString &nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        // The list is truncated and regenerated for each name. Each load must leave one pending
        // change holding that name unchanged.
        QFile arquivo(lista);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(QStringLiteral("1\t%1\t%2\t1\t01032010\t%3\t700\t0\t2\n").arg(Cnpj).arg(PisB).arg(nome).toUtf8());
        arquivo.close();
        QProcess processo;
        processo.start(QStringLiteral("python3"),
                       {QStringLiteral(TORV_SOURCE_DIR "/tools/gerar_saldo_banco.py"), QStringLiteral("--vinculos"),
                        lista, QStringLiteral("--saida"), Arquivo()});
        ASSERT_TRUE(processo.waitForFinished(60000));
        ASSERT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
        TArqCargaSaldo saldo;
        ASSERT_TRUE(Carregar(saldo)) << Achados().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(Valor(QStringLiteral("COUNT(*)"), QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL")),
                  QStringLiteral("1"));
        EXPECT_EQ(Valor(QStringLiteral("DE_CONTEUDO_ANTERIOR"),
                        QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL WHERE NU_PIS = %1").arg(PisB)),
                  nome);
    }
}

// ------------------------------------------------------------------------------ round trip

TEST_F(CargaSaldo, SolicitacaoERespostaDosMesmosVinculos)
{
    // The request as the program writes and registers it; the bank's answer made from its lines.
    TSolicitacaoSaldoRecisorio solicitacao;
    QList<TItemSolicitacao> itens;
    // The request is built from the bonds the program can ask about, grouped, and dated
    // 2024-06-01. Its identifier becomes the protocol the answer must carry back.
    ASSERT_TRUE(solicitacao.ListarSolicitaveis(itens)) << solicitacao.Mensagem.toStdString();
    itens = TSolicitacaoSaldoRecisorio::Agrupar(itens);
    const QStringList linhas = solicitacao.MontarLinhas(itens, Data(2024, 6, 1));
    ASSERT_FALSE(linhas.isEmpty()) << solicitacao.Mensagem.toStdString();
    const QString protocolo = solicitacao.Identificador;
    ASSERT_TRUE(solicitacao.RegistrarProtocolo(protocolo, QStringLiteral("SolicitacaoIS.KDF"), itens));
    QFile pedido(m_saida.filePath(TSolicitacaoSaldoRecisorio::NomeComponente()));
    ASSERT_TRUE(pedido.open(QIODevice::WriteOnly));
    // Written as code page 1252 with CRLF line ends under the component's name, the same form the
    // generator reads with `--solicitacao`.
    pedido.write(Texto1252::Codificar(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    pedido.close();

    QProcess processo;
    processo.start(QStringLiteral("python3"),
                   {QStringLiteral(TORV_SOURCE_DIR "/tools/gerar_saldo_banco.py"), QStringLiteral("--solicitacao"),
                    pedido.fileName(), QStringLiteral("--saida"), Arquivo()});
    ASSERT_TRUE(processo.waitForFinished(60000));
    ASSERT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();

    TArqCargaSaldo carga;
    ASSERT_TRUE(Carregar(carga)) << carga.Mensagem.toStdString() << ' '
                                 << Achados().join(QLatin1Char(' ')).toStdString();
    // The answer's protocol matches the request, and each requested bond gets exactly one account
    // with a bank-origin ("C") balance.
    EXPECT_EQ(carga.Protocolo(), protocolo);
    EXPECT_EQ(carga.ContasGravadas(), itens.size());
    for (const TItemSolicitacao &item : itens) {
        SCOPED_TRACE(item.PIS);
        EXPECT_EQ(Contas(item.PIS, item.Inscricao), 1);
        EXPECT_TRUE(SaldoRescisao(item.PIS, item.Inscricao).startsWith(QLatin1String("C ")))
            << SaldoRescisao(item.PIS, item.Inscricao).toStdString();
    }
    // The request is answered: its registry row says something was loaded.
    EXPECT_EQ(
        Valor(QStringLiteral("IC_ARQUIVO_VALIDO"),
              QStringLiteral("SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = ") + TUtilitarios::SqlTexto(protocolo)),
        QStringLiteral("S"));
}

// ------------------------------------------------------------------------------ balance refresh

TEST_F(CargaSaldo, EmpresaSemContaApagaSoSeusSaldosEMantemOsInformados)
{
    Gerar({});
    TArqCargaSaldo limpa;
    ASSERT_TRUE(Carregar(limpa));
    // C has a balance its employer typed, and B is closed: neither is the bank's to change.
    AtualizarRescisao(PisC, QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'N', VR_SALDO_RESCISORIO = 555.55"));
    AtualizarVinculo(PisB, QStringLiteral("IC_ESTADO_MOVIMENTO = 2"));

    // The second file marks the Cnpj employer with situation 1. The load then returns false and
    // records finding 2:439 on that employer's record.
    Gerar({QStringLiteral("--situacao-empresa"), QStringLiteral("%1:1").arg(Cnpj)}, QStringLiteral("SEM_CONTA.KD"));
    TArqCargaSaldo semConta;
    EXPECT_FALSE(Carregar(semConta, QStringLiteral("SEM_CONTA.KD")));
    EXPECT_TRUE(Achados().contains(QStringLiteral("2:439"))) << Achados().join(QLatin1Char(' ')).toStdString();
    // A's account is deleted and its balance becomes "N 0.00". B keeps two accounts and 0.03, C
    // keeps 555.55, and D of the other employer is untouched.
    EXPECT_EQ(Contas(PisA), 0);
    EXPECT_EQ(SaldoRescisao(PisA), QStringLiteral("N 0.00"));
    EXPECT_EQ(Contas(PisB), 2);
    EXPECT_EQ(SaldoRescisao(PisB), QStringLiteral("C 0.03"));
    EXPECT_EQ(SaldoRescisao(PisC), QStringLiteral("N 555.55"));
    EXPECT_EQ(Contas(PisD, CnpjOutra), 1);
    EXPECT_EQ(SaldoRescisao(PisD, CnpjOutra), QStringLiteral("C 999999999.99"));
}

} // namespace

// ------------------------------------------------------------------------------ command line

namespace
{

struct TSaidaProcesso {
    // -1 stands until the process has been run.
    int codigo = -1;
    QString saida;
    QString erro;
};

// Runs the command-line program on the given folder with `argumentos` after `--pasta`. It waits up
// to 60 s and keeps the exit code and both streams decoded as UTF-8.
TSaidaProcesso RodarCli(const QString &pasta, const QStringList &argumentos)
{
    QProcess processo;
    processo.start(QStringLiteral(TORVCLI), QStringList{QStringLiteral("--pasta"), pasta} + argumentos);
    TSaidaProcesso s;
    EXPECT_TRUE(processo.waitForFinished(60000));
    s.codigo = processo.exitCode();
    s.saida = QString::fromUtf8(processo.readAllStandardOutput());
    s.erro = QString::fromUtf8(processo.readAllStandardError());
    return s;
}

TEST_F(CargaSaldo, LinhaDeComandoCarregaListaAchadosERetidas)
{
    AtualizarVinculo(PisA, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"));
    Gerar({});
    Gerar(
        {QStringLiteral("--falha"), QStringLiteral("mes-competencia"), QStringLiteral("--conta"), QStringLiteral("-1")},
        QStringLiteral("QUEBRADO.KD"));
    const QString carregar = QStringLiteral("saldos");
    // The command line opens the database file itself.
    Sistema::FecharBaseDados();

    // The broken file exits with 1. The finding is printed on stdout as "linha 8", code 0034, and
    // message 0253 goes to stderr.
    TSaidaProcesso e =
        RodarCli(Pasta(), {carregar, QStringLiteral("carregar"), Arquivo(QStringLiteral("QUEBRADO.KD"))});
    EXPECT_EQ(e.codigo, 1) << e.saida.toStdString() << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("linha 8\t0034\t"))) << e.saida.toStdString();
    EXPECT_TRUE(e.erro.contains(QStringLiteral("0253\t"))) << e.erro.toStdString();

    // The clean file exits with 0 and stores B's two accounts and D's. A's held account is listed
    // with type, CNPJ, PIS, admission date and category.
    e = RodarCli(Pasta(), {carregar, QStringLiteral("carregar"), Arquivo()});
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Contas gravadas: 3\t"))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("1 11222333000181\t12345678919\t01/03/2010\t01\t")))
        << e.saida.toStdString();

    // Missing or extra arguments exit with 2 and print the usage text on stderr.
    for (const QStringList &uso : {QStringList{carregar, QStringLiteral("carregar")},
                                   QStringList{carregar, QStringLiteral("carregar"), Arquivo(), Arquivo()}}) {
        e = RodarCli(Pasta(), uso);
        EXPECT_EQ(e.codigo, 2) << uso.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(e.erro.contains(QStringLiteral("Uso:")));
    }

    // Reopened so the fixture's queries can check what the command line left behind.
    Sistema::AbrirBaseDados();
    // The participating bond's account was listed, not stored.
    EXPECT_EQ(Contas(PisA), 0);
    EXPECT_EQ(Contas(PisB), 2);
    EXPECT_EQ(EstadoGravado(PisA), 1);
}

} // namespace
