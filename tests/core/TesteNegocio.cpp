// The record base and the shared state: navigation, business days, due dates.
#include "BaseTeste.h"

#include "unDiaUtil.h"
#include "unExcecoes.h"
#include "unNegocio.h"
#include "unUtilitarios.h"

namespace {

// A minimal record over the states table, counting what the base calls.
class TRegistroUF : public TNegocio {
public:
    QString sigla;
    int liberacoes = 0;
    void LiberarObjetos() override
    {
        ++liberacoes;
        sigla.clear();
    }
    void CarregarCampos() override
    {
        TNegocio::CarregarCampos();
        sigla = Campo(QStringLiteral("SG_UF")).AsString();
    }
    bool Listar(const QString &condicao)
    {
        return Abrir(QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO WHERE ") + condicao + QStringLiteral(" ORDER BY SG_UF"));
    }
};

class Negocio : public TBaseTeste {
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        Executar(QStringLiteral("DELETE FROM SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF IN ('Q1', 'Q2', 'Q3')"));
        for (const char *uf : {"Q1", "Q2", "Q3"})
            Executar(QStringLiteral("INSERT INTO SFGTBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('%1')").arg(QLatin1String(uf)));
    }
    // Leaves only the given days as business days between two dates.
    void DiasUteis(const QDate &de, const QDate &ate, const QList<QDate> &uteis)
    {
        Executar(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL BETWEEN '%1' AND '%2'")
                     .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate)));
        for (const QDate &d : uteis)
            Executar(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('%1')").arg(d.toString(Qt::ISODate)));
        RecarregarDiasUteis();
    }
};

TEST_F(Negocio, NavegacaoSemResultadoLevantaENegocio)
{
    TRegistroUF registro;
    EXPECT_THROW(registro.Primeiro(), ENegocio);
    EXPECT_THROW(registro.Fim(), ENegocio);
    EXPECT_THROW(registro.Campo(QStringLiteral("SG_UF")), ENegocio);
    try {
        registro.Quantidade();
    } catch (const ENegocio &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("DataSet não inicializado"));
    }
}

TEST_F(Negocio, LocalizarCarregaALinhaEncontrada)
{
    TRegistroUF registro;
    ASSERT_TRUE(registro.Listar(QStringLiteral("SG_UF IN ('Q1', 'Q2', 'Q3')")));
    EXPECT_EQ(registro.sigla, QStringLiteral("Q1"));
    EXPECT_TRUE(registro.Localizar(QStringLiteral("SG_UF"), QStringLiteral("Q2")));
    EXPECT_EQ(registro.sigla, QStringLiteral("Q2"));
    EXPECT_FALSE(registro.Localizar(QStringLiteral("SG_UF"), QStringLiteral("Q9")));
    EXPECT_EQ(registro.sigla, QStringLiteral("Q2")) << "no match leaves the fields unchanged";
}

TEST_F(Negocio, PrimeiroDeResultadoVazioDeixaORegistroLimpo)
{
    TRegistroUF registro;
    ASSERT_TRUE(registro.Listar(QStringLiteral("SG_UF = 'Q3'")));
    EXPECT_EQ(registro.sigla, QStringLiteral("Q3"));
    EXPECT_FALSE(registro.Listar(QStringLiteral("SG_UF = 'Q9'")));
    EXPECT_TRUE(registro.sigla.isEmpty());
    EXPECT_TRUE(registro.Fim());
    ASSERT_TRUE(registro.Listar(QStringLiteral("SG_UF IN ('Q1', 'Q2')")));
    registro.Proximo();
    EXPECT_EQ(registro.sigla, QStringLiteral("Q2"));
    registro.Proximo();
    EXPECT_TRUE(registro.Fim());
    EXPECT_TRUE(registro.sigla.isEmpty());
}

TEST_F(Negocio, VencimentoDoDepositoRecuaAteODiaUtil)
{
    const QDate de(2009, 12, 25), ate(2010, 1, 10);
    DiasUteis(de, ate, {QDate(2010, 1, 7)});
    EXPECT_EQ(VencimentoDeposito(Datas::Codificar(2009, 12, 1)), Datas::Codificar(2010, 1, 7));
    DiasUteis(de, ate, {QDate(2010, 1, 4)});
    EXPECT_EQ(VencimentoDeposito(Datas::Codificar(2009, 12, 15)), Datas::Codificar(2010, 1, 4));
    DiasUteis(de, ate, {});
    EXPECT_EQ(VencimentoDeposito(Datas::Codificar(2009, 12, 1)), Datas::Codificar(2010, 1, 7))
        << "with no business day in the eight dates, day 7 itself";
    EXPECT_EQ(VencimentoDeposito(DataVazia), DataVazia);
}

TEST_F(Negocio, DiaUtilAnteriorEPosterior)
{
    DiasUteis(QDate(2010, 3, 1), QDate(2010, 3, 31), {QDate(2010, 3, 5), QDate(2010, 3, 8)});
    TDiaUtil dias(true);
    EXPECT_EQ(dias.DiaUtilAnterior(Datas::Codificar(2010, 3, 7)), Datas::Codificar(2010, 3, 5));
    EXPECT_EQ(dias.DiaUtilPosterior(Datas::Codificar(2010, 3, 6)), Datas::Codificar(2010, 3, 8));
    EXPECT_EQ(dias.DiaUtilPosterior(Datas::Codificar(2010, 3, 9)), DataVazia);
    EXPECT_EQ(AjustarDiaUtil(true, Datas::Codificar(2010, 3, 9)), Datas::Codificar(2010, 3, 9));
    EXPECT_TRUE(TUtilitarios::DiaUtil(Datas::Codificar(2010, 3, 5)));
    EXPECT_FALSE(TUtilitarios::DiaUtil(Datas::Codificar(2010, 3, 6)));
}

TEST_F(Negocio, DatasCompartilhadasEPeriodoProRata)
{
    Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
    CarregarDataEdital();
    EXPECT_EQ(DataEdital, DataVazia);
    EXPECT_FALSE(TUtilitarios::DentroPeriodoProRata(Datas::Codificar(2010, 3, 15)));
    EXPECT_EQ(TUtilitarios::TextoPeriodoProRata(true), QStringLiteral("00/00/0000 à 00/00/0000"));

    Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES ('2010-03-01', '2010-03-20')"));
    CarregarDataEdital();
    EXPECT_EQ(DataEdital, Datas::Codificar(2010, 3, 1));
    EXPECT_EQ(TUtilitarios::TextoPeriodoProRata(true), QStringLiteral("10/03/2010 à 09/04/2010"));
    EXPECT_EQ(TUtilitarios::TextoPeriodoProRata(false), QStringLiteral("(entre 10/03/2010 e 09/04/2010)"));
    EXPECT_TRUE(TUtilitarios::DentroPeriodoProRata(Datas::Codificar(2010, 3, 10)));
    EXPECT_TRUE(TUtilitarios::DentroPeriodoProRata(Datas::Codificar(2010, 4, 9)));
    EXPECT_FALSE(TUtilitarios::DentroPeriodoProRata(Datas::Codificar(2010, 4, 10)));
    EXPECT_FALSE(TUtilitarios::DentroPeriodoProRata(Datas::Codificar(2010, 3, 9)));

    Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, 191, '2010-03-25')"));
    RecarregarArvore(3);
    EXPECT_EQ(DataPagamento, Datas::Codificar(2010, 3, 25));
    EXPECT_EQ(dialogos.arvoresRecarregadas, QList<int>{3});
}

TEST_F(Negocio, PeriodoProRataVemDoEditalMaisRecenteEmQualquerOrdemDeLinhas)
{
    // Rows stored out of order, and an older edict left behind: the window is still 10/04 to 09/05.
    Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
    const char *linhas[][2] = {
        {"2010-04-01", "2010-05-05"}, {"2010-04-01", "2010-04-10"}, {"2010-03-01", "2010-03-10"}, {"2010-04-01", "2010-04-30"}};
    for (const auto &l : linhas)
        Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES ('%1', '%2')")
                     .arg(QLatin1String(l[0]), QLatin1String(l[1])));
    CarregarDataEdital();
    EXPECT_EQ(DataEdital, Datas::Codificar(2010, 4, 1));
    EXPECT_EQ(TUtilitarios::TextoPeriodoProRata(true), QStringLiteral("10/04/2010 à 09/05/2010"));
    const struct {
        QDate data;
        bool dentro;
    } casos[] = {
        {QDate(2010, 4, 9), false}, {QDate(2010, 4, 10), true}, {QDate(2010, 5, 9), true},
        {QDate(2010, 5, 10), false}, {QDate(2010, 3, 15), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TUtilitarios::DentroPeriodoProRata(Datas::DeQDate(c.data)), c.dentro) << c.data.toString(Qt::ISODate).toStdString();
}

TEST_F(Negocio, ApagarInconsistenciasSoDoTipoDeArquivo)
{
    for (int tipo : {1, 1, 2})
        Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_ARQUIVO) "
                                "VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), %1)").arg(tipo));
    ApagarInconsistencias(1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2")), 1);
}

} // namespace
