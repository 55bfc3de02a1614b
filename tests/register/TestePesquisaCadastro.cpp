// The look-ups of the search window: which employers and bonds each typed text finds, in one
// query, with the typed text kept a literal.
#include "BaseTeste.h"

#include "unBancoGravador.h"
#include "unPesquisaCadastro.h"
#include "unUtilitarios.h"

#include <QScopeGuard>
#include <functional>

namespace
{

constexpr qint64 CnpjPadaria = 11222333000181;
constexpr qint64 CeiCentral = 101234567899;
constexpr qint64 CnpjResponsavel = 12345678000195;
constexpr qint64 CnpjAvila = 98765432000198;
constexpr qint64 CnpjSemCadastro = 11444777000161;
constexpr qint64 PisJose = 12345678919;
constexpr qint64 PisMaria = 10000000016;
constexpr qint64 PisAna = 24999999998;

class PesquisaCadastro : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        InserirEmpresa(1, CnpjPadaria, "PADARIA BOM PAO LTDA", 'E');
        InserirEmpresa(2, CeiCentral, "PADARIA CENTRAL", 'A');
        InserirEmpresa(1, CnpjResponsavel, "PADARIA DO RESPONSAVEL", 'R');
        InserirEmpresa(1, CnpjAvila, "D''AVILA 100% NATURAL", 'E');
        InserirTrabalhador(PisJose, "JOSÉ DA SILVA");
        InserirTrabalhador(PisMaria, "Maria da Conceição Souza"); // as typed, not upper-cased
        InserirTrabalhador(PisAna, "ANA LIMA");
        InserirVinculo(2, CeiCentral, PisJose, 5, "2018-05-10");
        InserirVinculo(1, CnpjPadaria, PisJose, 1, "2020-03-01");
        InserirVinculo(1, CnpjPadaria, PisMaria, 1, "2019-07-15");
        // A bond whose employer row is missing still comes back, with an empty employer name.
        InserirVinculo(1, CnpjSemCadastro, PisAna, 1, "2021-01-04");
    }

    void InserirEmpresa(int tipo, qint64 inscricao, const char *nome, char estado) const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (%1, %2, '%3', '%4')")
                     .arg(tipo)
                     .arg(inscricao)
                     .arg(QString::fromUtf8(nome))
                     .arg(QLatin1Char(estado)));
    }
    void InserirTrabalhador(qint64 pis, const char *nome) const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                     .arg(pis)
                     .arg(QString::fromUtf8(nome)));
    }
    void InserirVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, const char *admissao) const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (%1, %2, %3, %4, '%5')")
                     .arg(tipo)
                     .arg(inscricao)
                     .arg(pis)
                     .arg(categoria)
                     .arg(QLatin1String(admissao)));
    }

    // Runs one look-up with the SELECTs counted.
    template <class TFuncao> auto Contando(TFuncao pesquisa, const QString &texto, int &consultas)
    {
        TDBUtils *real = BancoDados();
        TBancoGravador contador(*real);
        DefinirBancoDados(&contador);
        const auto restaurar = qScopeGuard([real] { DefinirBancoDados(real); });
        auto resultado = pesquisa(texto);
        consultas = static_cast<int>(contador.Consultas.size());
        return resultado;
    }
};

std::string Texto(const QString &texto)
{
    return texto.toStdString();
}
std::string Texto(const QStringList &linhas)
{
    return linhas.join(QLatin1Char('\n')).toStdString();
}

struct TCasoEmpresa {
    bool porNome;
    const char *texto;
    QStringList empresas; // "tipo inscricao|name", in the order found
};

TEST_F(PesquisaCadastro, EmpresasPorInscricaoEPorNome)
{
    const QString padaria = QStringLiteral("1 11222333000181|PADARIA BOM PAO LTDA");
    const QString central = QStringLiteral("2 101234567899|PADARIA CENTRAL");
    const QString avila = QStringLiteral("1 98765432000198|D'AVILA 100% NATURAL");
    const TCasoEmpresa casos[] = {
        {false, "11222333000181", {padaria}},
        {false, "11.222.333/0001-81", {padaria}}, // only the digits count
        {false, "101234567899", {central}},       // employer and responsible party
        {false, "12345678000195", {}},            // responsible party only
        {false, "0", {}},
        {false, "123456789012345678901", {}}, // too long for a number
        {false, "", {}},
        {true, "padaria", {padaria, central}}, // by name, never the responsible party only
        {true, "  central ", {central}},
        {true, "bom pao", {padaria}},
        {true, "d'avila", {avila}},
        {true, "100%", {avila}},
        {true, "%", {avila}}, // a wildcard typed matches only itself
        {true, "_", {}},
        {true, "   ", {}},
    };
    for (const TCasoEmpresa &caso : casos) {
        SCOPED_TRACE(std::string(caso.porNome ? "nome " : "inscricao ") + caso.texto);
        int consultas = 0;
        const auto empresas =
            Contando(caso.porNome ? &TPesquisaCadastro::EmpresasPorNome : &TPesquisaCadastro::EmpresasPorInscricao,
                     QString::fromUtf8(caso.texto), consultas);
        QStringList encontradas;
        for (const TEmpresaEncontrada &e : empresas)
            encontradas << QStringLiteral("%1 %2|%3").arg(e.TipoInscricao).arg(e.Inscricao).arg(e.RazaoSocial);
        EXPECT_EQ(Texto(encontradas), Texto(caso.empresas));
        EXPECT_EQ(consultas, QString::fromUtf8(caso.texto).trimmed().isEmpty() ? 0 : 1);
    }
}

struct TCasoVinculo {
    bool porNome;
    const char *texto;
    QStringList vinculos; // "tipo inscricao pis categoria dd/mm/yyyy|worker|employer", in order
};

QString Descrever(const TVinculoEncontrado &v)
{
    const TChaveVinculo &c = v.Chave;
    return QStringLiteral("%1 %2 %3 %4 %5|%6|%7")
        .arg(c.TipoInscricao)
        .arg(c.Inscricao)
        .arg(c.PIS)
        .arg(c.Categoria)
        .arg(TUtilitarios::DataParaTexto(c.DataAdmissao), v.Nome, v.RazaoSocial);
}

TEST_F(PesquisaCadastro, VinculosPorPISEPorNomeUmaLinhaPorVinculoNumaSoConsulta)
{
    const QStringList jose{
        QStringLiteral("1 11222333000181 12345678919 1 01/03/2020|JOSÉ DA SILVA|PADARIA BOM PAO LTDA"),
        QStringLiteral("2 101234567899 12345678919 5 10/05/2018|JOSÉ DA SILVA|PADARIA CENTRAL")};
    const QStringList maria{
        QStringLiteral("1 11222333000181 10000000016 1 15/07/2019|Maria da Conceição Souza|PADARIA BOM PAO LTDA")};
    const QStringList ana{QStringLiteral("1 11444777000161 24999999998 1 04/01/2021|ANA LIMA|")};
    const TCasoVinculo casos[] = {
        {false, "12345678919", jose},
        {false, "123.45678.91-9", jose},
        {false, "10000000016", maria},
        {false, "24999999998", ana},
        {false, "99999999999", {}},
        {false, "", {}},
        {true, "silva", jose},
        {true, "josé", jose}, // accented letters upper-cased too
        {true, "a", ana + jose + maria},
        {true, "souza", maria},
        {true, "CONCEIÇÃO", maria}, // the stored name upper-cased as well
        {true, "%", {}},
        {true, "pedro", {}},
    };
    for (const TCasoVinculo &caso : casos) {
        SCOPED_TRACE(std::string(caso.porNome ? "nome " : "pis ") + caso.texto);
        int consultas = 0;
        const auto vinculos =
            Contando(caso.porNome ? &TPesquisaCadastro::VinculosPorNome : &TPesquisaCadastro::VinculosPorPIS,
                     QString::fromUtf8(caso.texto), consultas);
        QStringList encontrados;
        for (const TVinculoEncontrado &v : vinculos)
            encontrados << Descrever(v);
        EXPECT_EQ(Texto(encontrados), Texto(caso.vinculos));
        EXPECT_EQ(consultas, *caso.texto ? 1 : 0);
    }
}

TEST(PesquisaCadastroTexto, CondicaoDeNomeEscapaCuringasEAspas)
{
    struct TCaso {
        const char *parte;
        const char *condicao;
    };
    const TCaso casos[] = {
        {" silva ", "UPPER(X) LIKE '%SILVA%' ESCAPE '\\'"},
        {"d'avila", "UPPER(X) LIKE '%D''AVILA%' ESCAPE '\\'"},
        {"50%_a\\b", "UPPER(X) LIKE '%50\\%\\_A\\\\B%' ESCAPE '\\'"},
    };
    for (const TCaso &caso : casos)
        EXPECT_EQ(Texto(TPesquisaCadastro::CondicaoNome(QStringLiteral("X"), QString::fromUtf8(caso.parte))),
                  caso.condicao);
}

} // namespace
