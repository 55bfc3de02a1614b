// Rescission data of a bond: loading, the checks of the declared amounts against the bond and the
// rates in force, and clearing what the calculation stored.
#include "ApoioCadastro.h"

#include "unAliquotas.h"
#include "unBancoGravador.h"
#include "unRescisao.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <algorithm>

using namespace ApoioCadastro;

namespace
{

TDateTime Data(int ano, int mes, int dia)
{
    return Datas::Codificar(ano, mes, dia);
}

// The check's result and the code it leaves ("" for none).
void Conferir(TRescisao &r, bool (TRescisao::*validar)(), const char *codigo)
{
    EXPECT_EQ((r.*validar)(), *codigo == '\0');
    EXPECT_EQ(r.Mensagem, QLatin1String(codigo));
}

class Rescisao : public TTesteCadastro
{
protected:
    void SetUp() override
    {
        TTesteCadastro::SetUp();
        // Known rates: 8% for category 1; category 7 at 8% until 11/2000 and 2% from 12/2000.
        Executar(QStringLiteral("DELETE FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA IN (1, 7)"));
        for (const char *linha : {"1, 1967, 1, 8", "7, 1967, 1, 8", "7, 2000, 12, 2"})
            Executar(QStringLiteral(
                         "INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                         "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) "
                         "VALUES (%1, 100.00, 5.00)")
                         .arg(QLatin1String(linha)));
    }

    // Rescission data of a bond admitted on 10/01/2019 and moved on the given date, without a
    // database row: the bond data are given, not loaded.
    static void Preparar(TRescisao &r, int categoria, const char *movimentacao, TDateTime dataMovimentacao,
                         int avisoPrevio = 2)
    {
        r.Carregar = false;
        r.Categoria = categoria;
        r.DataAdmissao = Data(2019, 1, 10);
        r.DadosVinculo() = {QLatin1String(movimentacao), dataMovimentacao, avisoPrevio};
    }
};

TEST_F(Rescisao, LocalizarCarregaValoresEOVinculo)
{
    InserirVinculo(1, CnpjA, 12011111119, 1, QStringLiteral("2019-01-10"));
    Executar(QStringLiteral(
        "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2020-06-15', IC_AVISO_PREVIO = 2"));
    Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = 1500.25, "
                            "IC_TIPO_PNSO_ALMNA = 'P', VR_PENSAO_ALMNA = 30, DT_DISSIDIO = '2020-08-01', "
                            "VR_MULTA_CNTRO_ANTERIOR_RSCSO = 3.21, VR_DEPOSITO_MULTA_RESCISORIA = 9.87"));
    TRescisao r;
    ASSERT_TRUE(r.LocalizarRescisao(1, 1, Data(2019, 1, 10), 12011111119, CnpjA));
    EXPECT_EQ(r.Quantidade(), 1);
    EXPECT_EQ(r.PIS, 12011111119);
    EXPECT_EQ(r.Inscricao, CnpjA);
    EXPECT_DOUBLE_EQ(r.RemuneracaoAnterior, 1500.25);
    EXPECT_DOUBLE_EQ(r.SaldoRescisorio, 100.0);
    EXPECT_EQ(r.TipoPensao, QStringLiteral("P"));
    EXPECT_EQ(r.DataDissidio, Data(2020, 8, 1));
    EXPECT_EQ(r.OrigemSaldo, QStringLiteral("N")); // null column
    EXPECT_DOUBLE_EQ(r.ParcelaAnteriorRescisao.MultaContribuicao, 3.21);
    EXPECT_DOUBLE_EQ(r.ParcelaMultaRescisoria.Deposito, 9.87);
    EXPECT_EQ(r.DadosVinculo().CodigoMovimentacao, QStringLiteral("I1"));
    EXPECT_EQ(r.DadosVinculo().DataMovimentacao, Data(2020, 6, 15));
    EXPECT_EQ(r.DadosVinculo().AvisoPrevio, 2);
    EXPECT_EQ(r.Vinculo().DataMovimentacao, Data(2020, 6, 15));
    EXPECT_EQ(r.Vinculo().PIS, 12011111119);

    // Another bond: nothing stored, every field empty, no failure.
    ASSERT_TRUE(r.LocalizarRescisao(1, 1, Data(2019, 1, 10), 12022222228, CnpjA));
    EXPECT_EQ(r.Quantidade(), 0);
    EXPECT_DOUBLE_EQ(r.RemuneracaoAnterior, 0.0);
    EXPECT_TRUE(Datas::Vazia(r.DataDissidio));
    EXPECT_TRUE(r.DadosVinculo().CodigoMovimentacao.isEmpty());
}

TEST_F(Rescisao, DataDoDissidio)
{
    struct TCaso {
        const char *nome;
        TDateTime data;
        int categoria;
        const char *codigo;
    };
    const TCaso casos[] = {
        {"vazia", DataVazia, 1, ""},
        {"igual a movimentacao", Data(2020, 6, 15), 1, "0409"},
        {"dia seguinte", Data(2020, 6, 16), 1, ""},
        {"antes da admissao", Data(2019, 1, 9), 1, "0047"},
        {"invalida", DataInvalida, 1, "0048"},
        {"antiga demais", Data(1899, 12, 31), 1, "0472"},
        {"diretor", Data(2020, 7, 1), 5, "0473"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRescisao r;
        Preparar(r, caso.categoria, "I1", Data(2020, 6, 15));
        r.DataDissidio = caso.data;
        Conferir(r, &TRescisao::ValidarDataDissidio, caso.codigo);
    }
}

TEST_F(Rescisao, ValorDoDissidio)
{
    struct TCaso {
        double valor;
        TDateTime data;
        int categoria;
        const char *movimentacao, *origem, *codigo;
    };
    const TDateTime depois = Data(2020, 7, 1);
    const TCaso casos[] = {
        {100, DataVazia, 1, "I1", "N", "0191"}, {100, depois, 5, "I1", "N", "0474"},
        {100, depois, 1, "I3", "N", "0444"},    {100, depois, 1, "I1", "C", "0482"},
        {100, depois, 1, "I1", "N", ""},        {0, depois, 1, "I1", "N", "0136"},
        {0, DataVazia, 1, "I1", "C", ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.valor) + " " + caso.movimentacao + " " + caso.origem);
        TRescisao r;
        Preparar(r, caso.categoria, caso.movimentacao, Data(2020, 6, 15));
        r.ValorDissidio = caso.valor;
        r.DataDissidio = caso.data;
        r.OrigemSaldo = QLatin1String(caso.origem);
        Conferir(r, &TRescisao::ValidarValorDissidio, caso.codigo);
    }
}

TEST_F(Rescisao, PensaoAlimenticia)
{
    using Validar = bool (TRescisao::*)();
    struct TCaso {
        const char *nome;
        Validar validar;
        const char *tipo;
        double valor;
        const char *codigo;
        double valorDepois;
    };
    const TCaso casos[] = {
        {"tipo vazio", &TRescisao::ValidarTipoPensao, " ", 0, "0081", 0},
        {"tipo desconhecido", &TRescisao::ValidarTipoPensao, "X", 0, "82", 0},
        {"tipo minusculo", &TRescisao::ValidarTipoPensao, "v", 0, "", 0},
        {"N zera o valor (percentual)", &TRescisao::ValidarPensaoPercentual, "N", 40, "", 0},
        {"N zera o valor (valor)", &TRescisao::ValidarPensaoValor, "N", 40, "", 0},
        {"P sem percentual", &TRescisao::ValidarPensaoPercentual, "P", 0, "0183", 0},
        {"P 150 na janela", &TRescisao::ValidarPensaoPercentual, "P", 150, "", 150},
        {"P 150 na importacao", &TRescisao::ValidarPercentualPensao, "p", 150, "0378", 150},
        {"P 100 na importacao", &TRescisao::ValidarPercentualPensao, "P", 100, "", 100},
        {"P 0 na importacao", &TRescisao::ValidarPercentualPensao, "P", 0, "0183", 0},
        {"V sem valor", &TRescisao::ValidarPensaoValor, "V", 0, "0210", 0},
        {"v sem valor na importacao", &TRescisao::ValidarValorPensao, "v", -1, "0210", -1},
        {"V com valor", &TRescisao::ValidarValorPensao, "V", 350.5, "", 350.5},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRescisao r;
        r.TipoPensao = QLatin1String(caso.tipo);
        r.ValorPensao = caso.valor;
        Conferir(r, caso.validar, caso.codigo);
        EXPECT_DOUBLE_EQ(r.ValorPensao, caso.valorDepois);
    }
}

TEST_F(Rescisao, AvisoPrevioIndenizadoEMinimoEmVigor)
{
    struct TCaso {
        int indicador;
        double valor;
        const char *movimentacao;
        int categoria;
        TDateTime dataMovimentacao;
        const char *codigo;
    };
    const TDateTime junho2020 = Data(2020, 6, 15);
    const TCaso casos[] = {
        {2, 0, "I1", 1, junho2020, "0391"},
        {1, 50, "I1", 1, junho2020, "0392"},
        {3, 150, "I1", 1, junho2020, "0392"},
        {2, 150, "I3", 1, junho2020, "0428"},
        {2, 50, "I1", 1, junho2020, "0448"},
        {2, 50, "I1", 7, junho2020, "0447"},
        {2, 50, "I1", 7, Data(1999, 6, 15), "0448"},
        {2, 150, "I1", 1, junho2020, ""},
        {1, 0, "I1", 1, junho2020, ""},
        {2, 50, "I1", 1, DataVazia, ""}, // no movement date: no rate to compare with
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.indicador) + " " + std::to_string(caso.valor) + " cat " +
                     std::to_string(caso.categoria));
        TRescisao r;
        Preparar(r, caso.categoria, caso.movimentacao, caso.dataMovimentacao, caso.indicador);
        r.AvisoPrevio = caso.valor;
        Conferir(r, &TRescisao::ValidarAvisoPrevioIndenizado, caso.codigo);
    }
}

// The pay of the month before is compared with the minimum in force one month before the movement.
TEST_F(Rescisao, RemuneracaoDoMesAnterior)
{
    struct TCaso {
        const char *nome;
        double valor;
        int categoria;
        TDateTime admissao, movimentacao, dissidio;
        const char *codigo;
    };
    const TDateTime admissao = Data(2019, 1, 10);
    const TCaso casos[] = {
        {"abaixo do minimo a 8%", 50, 1, admissao, Data(2020, 6, 15), DataVazia, "0448"},
        {"mes anterior ja a 2%", 50, 7, admissao, Data(2001, 1, 10), DataVazia, "0447"},
        {"mes anterior ainda a 8%", 50, 7, admissao, Data(2000, 12, 10), DataVazia, "0448"},
        {"com dissidio", 150, 1, admissao, Data(2020, 6, 15), Data(2020, 8, 1), "0186"},
        {"com dissidio e abaixo do minimo", 50, 1, admissao, Data(2020, 6, 15), Data(2020, 8, 1), "0448"},
        {"admitido no mes da movimentacao", 150, 1, Data(2020, 6, 1), Data(2020, 6, 15), DataVazia, "0425"},
        {"sem data de movimentacao", 50, 1, admissao, DataVazia, DataVazia, ""},
        {"acima do minimo", 150, 1, admissao, Data(2020, 6, 15), DataVazia, ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRescisao r;
        Preparar(r, caso.categoria, "I1", caso.movimentacao);
        r.DataAdmissao = caso.admissao;
        r.DataDissidio = caso.dissidio;
        r.RemuneracaoAnterior = caso.valor;
        Conferir(r, &TRescisao::ValidarRemuneracaoAnterior, caso.codigo);
    }
}

TEST_F(Rescisao, RemuneracaoDoMesDaRescisao)
{
    const struct {
        double valor;
        TDateTime dissidio;
        const char *codigo;
    } casos[] = {{150, Data(2020, 8, 1), "0187"}, {50, DataVazia, "0448"}, {150, DataVazia, ""}, {0, DataVazia, ""}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.valor);
        TRescisao r;
        Preparar(r, 1, "I1", Data(2020, 6, 15));
        r.RemuneracaoRescisao = caso.valor;
        r.DataDissidio = caso.dissidio;
        Conferir(r, &TRescisao::ValidarRemuneracaoRescisao, caso.codigo);
    }
}

TEST_F(Rescisao, NadaARecolher)
{
    struct TCaso {
        const char *movimentacao;
        double remuneracao, saldo, complemento;
        const char *total, *i3ComFlag, *i3SemFlag;
    };
    const TCaso casos[] = {
        {"I1", 0, 0, 0, "0225", "", ""},      {"I1", 0, 0, 12.5, "", "", ""}, {"I1", 0, 80, 0, "", "", ""},
        {"I3", 0, 80, 0, "", "0455", "0225"}, {"I3", 10, 0, 0, "", "", ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.movimentacao) + " " + std::to_string(caso.remuneracao) + " " +
                     std::to_string(caso.saldo));
        TRescisao r;
        Preparar(r, 1, caso.movimentacao, Data(2020, 6, 15));
        r.RemuneracaoRescisao = caso.remuneracao;
        r.SaldoRescisorio = caso.saldo;
        r.DepositoComplementoSaldo = caso.complemento;
        r.ValidarTotalInformado();
        EXPECT_EQ(r.Mensagem, QLatin1String(caso.total));
        r.ValidarRemuneracoesI3(true);
        EXPECT_EQ(r.Mensagem, QLatin1String(caso.i3ComFlag));
        r.ValidarRemuneracoesI3(false);
        EXPECT_EQ(r.Mensagem, QLatin1String(caso.i3SemFlag));
    }
}

TEST_F(Rescisao, AliquotaVigentePelaCompetencia)
{
    TRescisao r;
    r.Categoria = 7;
    double minimo = -1;
    double aliquota = -1;
    r.AliquotaVigente(false, Data(2000, 12, 1), minimo, aliquota);
    EXPECT_DOUBLE_EQ(aliquota, 2.0);
    EXPECT_DOUBLE_EQ(minimo, 5.0); // the balance minimum
    r.AliquotaVigente(true, Data(2000, 11, 30), minimo, aliquota);
    EXPECT_DOUBLE_EQ(aliquota, 8.0);
    EXPECT_DOUBLE_EQ(minimo, 100.0);
    r.AliquotaVigente(true, Data(1960, 1, 1), minimo, aliquota);
    EXPECT_DOUBLE_EQ(aliquota, 0.0);
    EXPECT_DOUBLE_EQ(minimo, 0.0);
}

// The rate table read once answers every look-up as the query of the category does, and sends
// nothing more.
TEST_F(Rescisao, AliquotasLidasUmaVezRespondemComoAConsulta)
{
    Executar(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                            "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) "
                            "VALUES (7, 2010, 10, 2, 300.00, 20.00)"));
    struct TCaso {
        int categoria;
        TDateTime competencia;
        bool remuneracao;
        double minimo, aliquota;
    };
    const TCaso casos[] = {
        {7, Data(2000, 11, 30), true, 100, 8}, {7, Data(2000, 12, 1), false, 5, 2},
        {7, Data(2010, 9, 30), true, 100, 2},  {7, Data(2010, 10, 1), true, 300, 2},
        {7, Data(2010, 10, 1), false, 20, 2},  {7, Data(2030, 1, 1), false, 20, 2},
        {1, Data(1966, 12, 31), true, 0, 0},   {1, Data(1967, 1, 1), true, 100, 8},
        {99, Data(2020, 1, 1), true, 0, 0},    {1, DataVazia, true, 0, 0},
        {1, DataInvalida, false, 0, 0},
    };
    TAliquotas aliquotas;
    aliquotas.Carregar(Banco());
    TDBUtils *real = BancoDados();
    TBancoGravador gravador(*real);
    DefinirBancoDados(&gravador);
    struct TRestaurar {
        TDBUtils *banco;
        ~TRestaurar() { DefinirBancoDados(banco); }
    } restaurar{real};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.categoria) + " " +
                     Datas::Formatar(caso.competencia, QStringLiteral("yyyy-MM-dd")).toStdString() +
                     (caso.remuneracao ? " remuneracao" : " saldo"));
        TRescisao consulta;
        TRescisao lida;
        lida.DefinirAliquotas(&aliquotas);
        for (TRescisao *r : {&consulta, &lida}) {
            r->Categoria = caso.categoria;
            double minimo = -1;
            double aliquota = -1;
            r->AliquotaVigente(caso.remuneracao, caso.competencia, minimo, aliquota);
            EXPECT_DOUBLE_EQ(minimo, caso.minimo);
            EXPECT_DOUBLE_EQ(aliquota, caso.aliquota);
        }
    }
    // The look-ups of a real month send one query each without the table, none with it.
    const qsizetype validas = std::count_if(std::begin(casos), std::end(casos), [](const TCaso &c) {
        return TUtilitarios::AvaliarData(c.competencia) == 0 && !Datas::Vazia(c.competencia);
    });
    EXPECT_EQ(gravador.Consultas.size(), validas);
}

// Only the closed and processed bonds lose what the calculation stored.
TEST_F(Rescisao, LimparCalculoSoDosVinculosFechados)
{
    InserirVinculo(1, CnpjA, 12011111119, 1, QStringLiteral("2019-01-10"), 2);
    InserirVinculo(1, CnpjA, 12022222228, 1, QStringLiteral("2019-01-10"), 0);
    InserirVinculo(1, CnpjB, 12033333336, 1, QStringLiteral("2019-01-10"), 3);
    Executar(QStringLiteral(
        "UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 80.00, "
        "VR_MULTA_CNTRO_ANTERIOR_RSCSO = 1.00, DT_DEVIDA_RESCISAO = '2020-07-07', VR_JAM_SALDO_RESCISORIO = 2.00"));
    const auto calculados = [this](qint64 pis) {
        return Contar(
            QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1 AND (VR_DEPOSITO_RESCISAO IS NOT NULL "
                           "OR VR_MULTA_CNTRO_ANTERIOR_RSCSO IS NOT NULL OR DT_DEVIDA_RESCISAO IS NOT NULL "
                           "OR VR_JAM_SALDO_RESCISORIO IS NOT NULL)")
                .arg(pis));
    };
    TRescisao r;
    ASSERT_TRUE(r.LimparCalculo(1, 1, Data(2019, 1, 10), 12033333336, CnpjB));
    EXPECT_EQ(calculados(12033333336), 0);
    EXPECT_EQ(calculados(12011111119), 1);

    ASSERT_TRUE(r.LimparCalculo(-1, 0, DataVazia, -1, 0));
    EXPECT_EQ(calculados(12011111119), 0);
    EXPECT_EQ(calculados(12022222228), 1); // still in no collection: keeps its amounts
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE VR_SALDO_RESCISORIO = 100.00")), 3);
}

} // namespace
