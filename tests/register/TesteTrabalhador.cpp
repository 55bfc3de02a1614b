// The worker record: PIS and CPF check digits, the personal-data checks, and the storage of
// workers, bonds and rescission data against the delivered database.
#include "ApoioVinculo.h"

#include "unExcecoes.h"

#include <functional>

using namespace ApoioVinculo;

namespace
{

struct TCasoDigito {
    const char *valor;
    const char *codigo; // "" when valid
};

class Trabalhador : public TTesteVinculo
{
};

TEST(DigitosTrabalhador, PIS)
{
    const TCasoDigito casos[] = {
        {"12345678919", ""},
        {"10000000016", ""},     // lowest first part accepted
        {"24999999998", ""},     // highest first part accepted, beyond 32 bits
        {"25000000009", "0109"}, // first part above the limit
        {"10000000008", "0109"}, // first part below the limit
        {"12345678910", "109"},  // wrong check digit
        {"11111111111", "0109"},
        {"12345678900", "0109"},
        {"19999999991", "0109"},
        {"1234567891", "0109"},
        {"123456789190", "0109"},
        {"1234567891X", "0109"},
        {"", "0109"},
    };
    for (const TCasoDigito &caso : casos)
        EXPECT_EQ(TTrabalhador::ConferirPIS(QLatin1String(caso.valor)), QLatin1String(caso.codigo)) << caso.valor;
}

TEST(DigitosTrabalhador, CPF)
{
    const TCasoDigito casos[] = {
        {"", ""},
        {"   ", ""},
        {"11144477735", ""},
        {"52998224725", ""},
        {"52998224715", "0038"}, // first check digit wrong
        {"52998224726", "0038"}, // second check digit wrong
        {"00000000000", "0038"},
        {"5299822472", "0038"},
        {"5299822472A", "0038"},
    };
    for (const TCasoDigito &caso : casos)
        EXPECT_EQ(TTrabalhador::ConferirCPF(QLatin1String(caso.valor)), QLatin1String(caso.codigo)) << caso.valor;
}

struct TCasoCampo {
    const char *nome;
    std::function<void(TTrabalhador &)> alterar;
    std::function<bool(TTrabalhador &)> validar;
    const char *codigo;
};

TEST_F(Trabalhador, ChecagensDosDadosPessoais)
{
    const auto nome = [](const char *n) { return [n](TTrabalhador &t) { t.Nome = QString::fromUtf8(n); }; };
    const auto validarNome = [](TTrabalhador &t) { return t.ValidarNome(); };
    // A work-card field of a worker of that category.
    const auto carteira = [](QString TTrabalhador::*campo) {
        return [campo](const char *numero, int categoria) {
            return [campo, numero, categoria](TTrabalhador &t) {
                t.*campo = QLatin1String(numero);
                t.Vinculo().Categoria = categoria;
            };
        };
    };
    const auto ctps = carteira(&TTrabalhador::CTPS);
    const auto validarCtps = [](TTrabalhador &t) { return t.ValidarCTPS(true); };
    const auto serie = carteira(&TTrabalhador::SerieCTPS);
    const auto validarSerie = [](TTrabalhador &t) { return t.ValidarSerieCTPS(true); };
    const auto nascimento = [](TDateTime d) { return [d](TTrabalhador &t) { t.DataNascimento = d; }; };
    const auto validarNascimento = [](TTrabalhador &t) { return t.ValidarDataNascimento(); };
    const auto grau = [](const char *g) { return [g](TTrabalhador &t) { t.GrauInstrucao = QLatin1String(g); }; };
    const auto validarGrau = [](TTrabalhador &t) { return t.ValidarGrauInstrucao(); };
    const auto sexo = [](int s) { return [s](TTrabalhador &t) { t.Sexo = s; }; };
    const auto validarSexo = [](TTrabalhador &t) { return t.ValidarSexo(); };

    const TCasoCampo casos[] = {
        {"nome valido", nome("JOSE DA SILVA"), validarNome, ""},
        {"nome de uma palavra", nome("XUXA"), validarNome, ""},
        {"nome com branco inicial", nome(" JOSE"), validarNome, "0093"},
        {"nome com digito", nome("JOSE 2"), validarNome, "0093"},
        {"nome com brancos seguidos", nome("JOSE  SILVA"), validarNome, "0093"},
        {"nome com letra tres vezes", nome("JOSEEE SILVA"), validarNome, "0093"},
        {"nome com apostrofo", nome("JOANA D'ARC"), validarNome, "0093"},
        {"ctps valida", ctps("0012345", 1), validarCtps, ""},
        {"ctps em branco", ctps("", 1), validarCtps, "0098"},
        {"ctps de diretor em branco", ctps("", 5), validarCtps, ""},
        {"ctps de diretor preenchida", ctps("1234567", 5), validarCtps, "0100"},
        {"ctps com letra", ctps("12A4567", 1), validarCtps, "0099"},
        {"ctps de um digito", ctps("7", 1), validarCtps, "0099"},
        {"serie valida", serie("00123", 1), validarSerie, ""},
        {"serie em branco", serie("", 1), validarSerie, "0118"},
        {"serie zero", serie("00000", 1), validarSerie, "0118"},
        {"serie repetida", serie("11111", 1), validarSerie, "0119"},
        {"serie de diretor preenchida", serie("12345", 5), validarSerie, "0120"},
        {"serie de diretor em branco", serie("", 5), validarSerie, ""},
        {"nascimento vazio", nascimento(DataVazia), validarNascimento, "0329"},
        {"nascimento ilegivel", nascimento(DataInvalida), validarNascimento, "0055"},
        {"nascimento em 01/01/1900", nascimento(Data(1900, 1, 1)), validarNascimento, "0053"},
        {"nascimento em 02/01/1900", nascimento(Data(1900, 1, 2)), validarNascimento, ""},
        {"grau em branco", grau(""), validarGrau, "0071"},
        {"grau fora da tabela", grau("14"), validarGrau, "0072"},
        {"grau nao numerico", grau("1; DELETE FROM SFGTBG03_EMPREGADO"), validarGrau, "0072"},
        {"grau 13", grau("13"), validarGrau, ""},
        {"sexo zero", sexo(0), validarSexo, "0121"},
        {"sexo 3", sexo(3), validarSexo, "0122"},
        {"sexo feminino", sexo(2), validarSexo, ""},
    };
    for (const TCasoCampo &caso : casos) {
        TTrabalhador t;
        Preencher(t);
        caso.alterar(t);
        t.Mensagem = QStringLiteral("lixo");
        EXPECT_EQ(caso.validar(t), QLatin1String(caso.codigo).isEmpty()) << caso.nome;
        EXPECT_EQ(t.Mensagem, QLatin1String(caso.codigo)) << caso.nome;
    }
}

TEST_F(Trabalhador, ValidarNomeGuardaONomeSemBrancosFinais)
{
    TTrabalhador t;
    t.Nome = QStringLiteral("MARIA SOUZA  ");
    EXPECT_FALSE(t.ValidarNome()); // two blanks in a row, even at the end
    t.Nome = QStringLiteral("MARIA SOUZA ");
    EXPECT_TRUE(t.ValidarNome());
    EXPECT_EQ(t.Nome, QStringLiteral("MARIA SOUZA"));
}

TEST_F(Trabalhador, SegundoVinculoMantemUmaLinhaDoTrabalhadorComOsDadosNovos)
{
    GravarVinculo(PisA, Data(2010, 3, 1));
    TTrabalhador t;
    Preencher(t, PisA, Data(2015, 8, 3));
    t.Nome = QStringLiteral("JOSE DA SILVA SANTOS");
    t.CPF = QStringLiteral("52998224725");
    ASSERT_TRUE(t.Gravar()) << t.Mensagem.toStdString();

    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(PisA)), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(PisA)), 2);
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("JOSE DA SILVA SANTOS"));
    EXPECT_EQ(
        Valor(QStringLiteral("NU_INSCRICAO_CPF"), QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)),
        QStringLiteral("52998224725"));
    // A new bond never enters the collection and starts valid.
    const QString bond =
        QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + Chave(PisA, Data(2015, 8, 3)).Condicao();
    EXPECT_EQ(Valor(QStringLiteral("IC_ESTADO_MOVIMENTO"), bond), QStringLiteral("0"));
    EXPECT_EQ(Valor(QStringLiteral("IC_VALIDACAO_VINCULO"), bond), QStringLiteral("N"));
}

TEST_F(Trabalhador, ReescritasEmLoteNaOrdemEDiretorMantemACarteira)
{
    GravarVinculo(PisA, Data(2010, 3, 1));
    GravarVinculo(PisA, Data(2015, 8, 3));
    // The worker's two bonds rewritten together: an employee's line, then a director's; the last
    // line's personal data stay, and the director's leaves the work card as the employee's set it.
    TTrabalhador empregado;
    Preencher(empregado, PisA, Data(2010, 3, 1));
    empregado.Nome = QStringLiteral("JOSE DA SILVA NETO");
    empregado.CTPS = QStringLiteral("7654321");
    empregado.Vinculo().Rescisao().RemuneracaoRescisao = 3100.55;
    TTrabalhador diretor;
    Preencher(diretor, PisA, Data(2015, 8, 3));
    diretor.Nome = QStringLiteral("JOSE DA SILVA FILHO");
    diretor.CTPS.clear();
    diretor.SerieCTPS.clear();
    diretor.Vinculo().Categoria = 5;
    TTrabalhador::TAlteracoes lote;
    empregado.AcrescentarAlteracao(lote, false);
    diretor.AcrescentarAlteracao(lote, true);
    TTrabalhador::GravarAlteracoes(Banco(), lote);

    const QString linha = QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA);
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), linha), QStringLiteral("JOSE DA SILVA FILHO"));
    EXPECT_EQ(Valor(QStringLiteral("NU_CTPS"), linha), QStringLiteral("7654321"));
    EXPECT_EQ(Valor(QStringLiteral("NU_SERIE_CTPS"), linha), QStringLiteral("12345"));
    EXPECT_EQ(Valor(QStringLiteral("CAST(VR_REMUNERACAO_RESCISAO * 100 AS BIGINT)"),
                    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + Chave(PisA, Data(2010, 3, 1)).Condicao()),
              QStringLiteral("310055"));
    for (const auto &l : lote)
        EXPECT_TRUE(l.isEmpty());
}

TEST_F(Trabalhador, CarteiraDeTrabalhoGuardaOsZerosAEsquerda)
{
    TTrabalhador t;
    Preencher(t);
    t.CTPS = QStringLiteral("0012345");
    t.SerieCTPS = QStringLiteral("00123");
    ASSERT_TRUE(t.Gravar()) << t.Mensagem.toStdString();
    const QString linha = QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA);
    EXPECT_EQ(Valor(QStringLiteral("NU_CTPS"), linha), QStringLiteral("0012345"));
    EXPECT_EQ(Valor(QStringLiteral("NU_SERIE_CTPS"), linha), QStringLiteral("00123"));
}

TEST_F(Trabalhador, VinculoRepetidoNaoGravaNada)
{
    GravarVinculo();
    TTrabalhador t;
    Preencher(t);
    t.Nome = QStringLiteral("OUTRO NOME");
    EXPECT_TRUE(t.ExisteVinculo());
    EXPECT_FALSE(t.Gravar());
    EXPECT_EQ(t.Mensagem, QStringLiteral("0208"));
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("JOSE DA SILVA"));
}

TEST_F(Trabalhador, FalhaNoMeioDoGravarNaoDeixaMetadeDasLinhas)
{
    TTrabalhador t;
    Preencher(t);
    t.Vinculo().Banco = QStringLiteral("12345"); // longer than the column: the bond insert fails
    EXPECT_THROW(t.Gravar(), EErro);
    EXPECT_EQ(t.Mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO")), 0);
    EXPECT_FALSE(Banco().InTransaction());
}

TEST_F(Trabalhador, NomeComApostrofoGravadoELocalizadoIntacto)
{
    TTrabalhador t;
    Preencher(t);
    t.Nome = QStringLiteral("JOANA D'ARC 50% _X");
    ASSERT_TRUE(t.Gravar()) << t.Mensagem.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("JOANA D'ARC 50% _X"));

    TTrabalhador busca;
    EXPECT_TRUE(busca.LocalizarPorNome(QStringLiteral("D'ARC")));
    EXPECT_EQ(busca.Nome, QStringLiteral("JOANA D'ARC 50% _X"));
    EXPECT_FALSE(busca.LocalizarPorNome(QStringLiteral("' OR ''='")));
    EXPECT_EQ(busca.Quantidade(), 0);
}

TEST_F(Trabalhador, CodigoDeMovimentacaoMinusculoGuardadoComoNaTabela)
{
    TTrabalhador t;
    Preencher(t);
    t.Vinculo().CodigoMovimentacao = QStringLiteral("i1");
    ASSERT_TRUE(t.Vinculo().ValidarVinculo()) << t.Vinculo().Mensagem.toStdString();
    ASSERT_TRUE(t.Gravar()) << t.Mensagem.toStdString();
    // The bond queries join the stored code with the movement table.
    TVinculo v;
    ASSERT_TRUE(v.ListarTodos());
    EXPECT_EQ(v.CodigoMovimentacao, QStringLiteral("I1"));

    t.Vinculo().CodigoMovimentacao = QStringLiteral(" l ");
    ASSERT_TRUE(t.Alterar(false));
    ASSERT_TRUE(v.ListarTodos());
    EXPECT_EQ(v.CodigoMovimentacao, QStringLiteral("L"));
}

TEST_F(Trabalhador, CarregaPisComOnzeDigitosCpfZeroVazioEVinculo)
{
    GravarVinculo(PisB);
    Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_INSCRICAO_CPF = 0"));
    TTrabalhador t;
    ASSERT_TRUE(t.LocalizarPIS(QStringLiteral("10000000016")));
    EXPECT_EQ(t.PIS, QStringLiteral("10000000016"));
    EXPECT_EQ(t.CPF, QString());
    EXPECT_EQ(t.GrauInstrucao, QStringLiteral("07"));
    EXPECT_EQ(t.CTPS, QStringLiteral("1234567"));
    EXPECT_EQ(t.Vinculo().Inscricao, Cnpj);
    EXPECT_EQ(t.Vinculo().CodigoMovimentacao, QStringLiteral("I1"));
    EXPECT_EQ(t.Vinculo().DataAdmissao, Data(2010, 3, 1));
    EXPECT_EQ(&t.Vinculo().Trabalhador(), &t);
    EXPECT_EQ(t.NomePorPIS(QStringLiteral("10000000016")), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(t.NomePorPIS(QStringLiteral("12345678919")), QString());
}

TEST_F(Trabalhador, ListarDaEmpresaSoVinculosComDadosDeRescisao)
{
    InserirEmpresa(CnpjOutra, 515);
    GravarVinculo(PisA);
    GravarVinculo(PisB);
    GravarVinculo(PisC);
    Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(PisC));
    {
        TTrabalhador t;
        Preencher(t, PisA, Data(2012, 1, 2));
        t.Vinculo().Inscricao = CnpjOutra;
        ASSERT_TRUE(t.Gravar());
    }
    TTrabalhador t;
    ASSERT_TRUE(t.ListarDaEmpresa(QStringLiteral("1"), TUtilitarios::FormatarCNPJ(QString::number(Cnpj))));
    EXPECT_EQ(t.Quantidade(), 2);
    for (t.Primeiro(); !t.Fim(); t.Proximo()) {
        EXPECT_EQ(t.Vinculo().Inscricao, Cnpj);
        EXPECT_NE(t.PIS, QString::number(PisC));
        EXPECT_EQ(t.Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), QStringLiteral("EMPRESA %1").arg(Cnpj));
    }
}

TEST_F(Trabalhador, CategoriaSemCarteiraCarregaCtpsVazia)
{
    GravarVinculo();
    Executar(QStringLiteral("UPDATE SFGTBT04_CATEGORIA_EMPREGADO SET IC_CTPS = 'N' WHERE NU_CATEGORIA = 1"));
    TTrabalhador t;
    ASSERT_TRUE(t.LocalizarPIS(QString::number(PisA)));
    EXPECT_EQ(t.CTPS, QString());
    EXPECT_EQ(t.SerieCTPS, QString());
}

TEST_F(Trabalhador, NomePorPISSemResultadoLevantaErro)
{
    TTrabalhador t;
    EXPECT_THROW(t.NomePorPIS(QString::number(PisA)), ENegocio);
}

TEST_F(Trabalhador, AlterarDiretorNaoMexeNaCarteiraGuardada)
{
    GravarVinculo();
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S'"));
    TTrabalhador t;
    ASSERT_TRUE(t.LocalizarPIS(QString::number(PisA)));
    // The director rule reads the category in memory; the stored key stays category 1.
    t.Vinculo().Categoria = 5;
    t.CTPS.clear();
    t.SerieCTPS.clear();
    t.Nome = QStringLiteral("JOSE DIRETOR");
    ASSERT_TRUE(t.Alterar(true));
    const QString trabalhador = QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA);
    EXPECT_EQ(Valor(QStringLiteral("NU_CTPS"), trabalhador), QStringLiteral("1234567"));
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), trabalhador), QStringLiteral("JOSE DIRETOR"));
    // Worker only: the bond keeps its flag.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")), 1);

    t.Vinculo().Categoria = 1;
    t.Vinculo().HorasSemanais = 20;
    t.Vinculo().Rescisao().RemuneracaoRescisao = 1234.56;
    ASSERT_TRUE(t.Alterar(false));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N' AND "
                                    "QT_HORAS_TRBS_SMNA = 20")),
              1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE VR_REMUNERACAO_RESCISAO = 1234.56")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_CTPS IS NULL")), 1);
}

// Every table about a bond, with how many rows the bond of that key has in each.
struct TLinhasVinculo {
    qint64 contas, complementos, rescisoes, alteracoes, vinculos;
};

class ExclusaoTrabalhador : public Trabalhador
{
protected:
    void InserirDependentes(const TChaveVinculo &chave) const
    {
        InserirConta(chave, 9001, 500.0);
        const QString k =
            QStringLiteral("%1, %2, %3, %4, %5")
                .arg(QString::number(chave.TipoInscricao), QString::number(chave.Inscricao), QString::number(chave.PIS),
                     QString::number(chave.Categoria), TUtilitarios::SqlData(chave.DataAdmissao));
        Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) "
                                "VALUES (%1, 1, 2024, 5)")
                     .arg(k));
        Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO) VALUES (%1, 406)")
                     .arg(k));
    }
    TLinhasVinculo Linhas(const TChaveVinculo &chave) const
    {
        const QString c = QStringLiteral(" WHERE ") + chave.Condicao();
        return {Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS") + c),
                Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO") + c),
                Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO") + c),
                Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL") + c),
                Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO") + c)};
    }
    static void EsperarLinhas(const TLinhasVinculo &l, qint64 n, const char *qual)
    {
        EXPECT_EQ(l.contas, n) << qual;
        EXPECT_EQ(l.complementos, n) << qual;
        EXPECT_EQ(l.rescisoes, n) << qual;
        EXPECT_EQ(l.alteracoes, n) << qual;
        EXPECT_EQ(l.vinculos, n) << qual;
    }
};

TEST_F(ExclusaoTrabalhador, ExcluirUmDeDoisVinculosMantemOTrabalhadorEOOutroVinculo)
{
    const TChaveVinculo primeiro = Chave(PisA, Data(2010, 3, 1));
    const TChaveVinculo segundo = Chave(PisA, Data(2015, 8, 3));
    GravarVinculo(PisA, primeiro.DataAdmissao);
    GravarVinculo(PisA, segundo.DataAdmissao);
    InserirDependentes(primeiro);
    InserirDependentes(segundo);

    TTrabalhador t;
    ASSERT_TRUE(
        t.LocalizarVinculoTrabalhador(1, QString::number(Cnpj), primeiro.DataAdmissao, 1, QString::number(PisA)));
    ASSERT_TRUE(t.Excluir(false));
    EsperarLinhas(Linhas(primeiro), 0, "excluido");
    EsperarLinhas(Linhas(segundo), 1, "mantido");
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)), 1);

    ASSERT_TRUE(
        t.LocalizarVinculoTrabalhador(1, QString::number(Cnpj), segundo.DataAdmissao, 1, QString::number(PisA)));
    ASSERT_TRUE(t.Excluir(false));
    EsperarLinhas(Linhas(segundo), 0, "ultimo");
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)), 0);
}

TEST_F(ExclusaoTrabalhador, ExcluirEmpresaInteiraLevaSoOsVinculosDelaEOsOrfaos)
{
    InserirEmpresa(CnpjOutra, 515);
    const TChaveVinculo daEmpresa = Chave(PisA);
    const TChaveVinculo outraEmpresa = Chave(PisB, Data(2010, 3, 1), CnpjOutra);
    GravarVinculo(PisA);
    GravarVinculo(PisC);
    {
        TTrabalhador t;
        Preencher(t, PisB);
        t.Vinculo().Inscricao = CnpjOutra;
        ASSERT_TRUE(t.Gravar());
    }
    InserirDependentes(daEmpresa);
    InserirDependentes(outraEmpresa);

    TTrabalhador t;
    ASSERT_TRUE(t.LocalizarPIS(QString::number(PisA)));
    ASSERT_TRUE(t.Excluir(true));
    EsperarLinhas(Linhas(daEmpresa), 0, "da empresa");
    EsperarLinhas(Linhas(outraEmpresa), 1, "de outra empresa");
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = %1").arg(Cnpj)), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisB)), 1);
}

// ------------------------------------------------------------------------------ balances

TEST_F(Trabalhador, AtualizarSaldoRescisorioContaSoPisSituacao1)
{
    GravarVinculo();
    const TChaveVinculo k = Chave();
    const QString rescisao = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + k.Condicao();
    const auto atualizar = [&] {
        TTrabalhador t;
        return t.AtualizarSaldoRescisorio(k.TipoInscricao, k.Categoria, k.DataAdmissao, k.PIS, k.Inscricao);
    };

    InserirConta(k, 1, 100.10, 1);
    InserirConta(k, 2, 200.20, 1);
    InserirConta(k, 3, 999.00, 2);
    InserirConta(Chave(PisB), 4, 50.00, 1); // another bond
    ASSERT_TRUE(atualizar());
    EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), rescisao), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("VR_SALDO_RESCISORIO"), rescisao).toDouble(), 300.30);

    // Only a positive balance under PIS situation 2: from the bank, but nothing for the fine.
    Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_SITUACAO_PIS = 1"));
    ASSERT_TRUE(atualizar());
    EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), rescisao), QStringLiteral("C"));
    EXPECT_EQ(Valor(QStringLiteral("VR_SALDO_RESCISORIO"), rescisao), QStringLiteral("0"));

    Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 12.34"));
    ASSERT_TRUE(atualizar());
    EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), rescisao), QStringLiteral("N"));
    EXPECT_EQ(Valor(QStringLiteral("VR_JAM_SALDO_RESCISORIO"), rescisao), QStringLiteral("0"));

    TTrabalhador t;
    EXPECT_FALSE(t.AtualizarSaldoRescisorio(1, 1, DataVazia, PisA, Cnpj)); // incomplete key
}

TEST_F(Trabalhador, AtualizarSaldosRescisoriosSoNaEmpresaENosVinculosAbertos)
{
    InserirEmpresa(CnpjOutra, 515);
    const TChaveVinculo comContas = Chave(PisA);
    const TChaveVinculo informadoPelaEmpresa = Chave(PisB);
    const TChaveVinculo fechado = Chave(PisC);
    const TChaveVinculo contasApagadas = Chave(PisA, Data(2015, 8, 3));
    const TChaveVinculo outraEmpresa = Chave(PisA, Data(2010, 3, 1), CnpjOutra);
    GravarVinculo(comContas.PIS, comContas.DataAdmissao);
    GravarVinculo(informadoPelaEmpresa.PIS, informadoPelaEmpresa.DataAdmissao, 1);
    GravarVinculo(fechado.PIS, fechado.DataAdmissao, 2);
    GravarVinculo(contasApagadas.PIS, contasApagadas.DataAdmissao);
    {
        TTrabalhador t;
        Preencher(t);
        t.Vinculo().Inscricao = CnpjOutra;
        ASSERT_TRUE(t.Gravar());
    }
    const auto definir = [this](const TChaveVinculo &k, const char *origem, double saldo) {
        Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = '%1', "
                                "VR_SALDO_RESCISORIO = %2 WHERE %3")
                     .arg(QLatin1String(origem), TUtilitarios::SqlValor(saldo), k.Condicao()));
    };
    definir(informadoPelaEmpresa, "E", 700.0);
    definir(fechado, "C", 50.0);
    definir(contasApagadas, "C", 80.0);
    definir(outraEmpresa, "E", 900.0);
    InserirConta(comContas, 1, 10.0, 1);
    InserirConta(comContas, 2, 5.5, 2);
    InserirConta(fechado, 3, 75.0, 1);
    InserirConta(outraEmpresa, 4, 33.0, 1);

    TTrabalhador t;
    ASSERT_TRUE(t.AtualizarSaldosRescisorios(1, Cnpj));

    struct TEsperado {
        const char *nome;
        TChaveVinculo chave;
        const char *origem;
        const char *saldo;
    };
    const TEsperado esperados[] = {
        {"com contas (so situacao 1 do PIS)", comContas, "C", "10"},
        {"informado pela empresa", informadoPelaEmpresa, "E", "700"},
        {"fechado", fechado, "C", "50"},
        {"contas apagadas", contasApagadas, "N", "0"},
        {"outra empresa", outraEmpresa, "E", "900"},
    };
    for (const TEsperado &e : esperados) {
        const QString linha = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + e.chave.Condicao();
        EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), linha), QLatin1String(e.origem)) << e.nome;
        EXPECT_EQ(Valor(QStringLiteral("VR_SALDO_RESCISORIO"), linha), QLatin1String(e.saldo)) << e.nome;
    }
}

} // namespace
