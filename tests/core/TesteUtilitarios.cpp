// The toolbox's pure operations: check digits, SQL literals, conversions, formats.
#include "unUtilitarios.h"

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

namespace
{

using U = TUtilitarios;

// An inscription or a PIS handed to the 32-bit literal must not compile.
template <typename T>
concept AceitaSqlInteiro = requires(T n)
{
    U::SqlInteiro(n);
};
static_assert(AceitaSqlInteiro<int> && AceitaSqlInteiro<short>);
static_assert(!AceitaSqlInteiro<qint64>);

struct CasoInscricao {
    qint64 numero;
    bool valido;
};

TEST(Utilitarios, ValidarCNPJ)
{
    const CasoInscricao casos[] = {
        {11222333000181, true},
        {11222333000182, false},
        {0, false},
        {191, true} /* 00.000.000/0001-91 */,
        {11444777000161, true},
        {11444777000160, false},
        {123456789012345, false} /* 15 digits */,
    };
    for (const auto &c : casos)
        EXPECT_EQ(U::ValidarCNPJ(c.numero), c.valido) << c.numero;
}

TEST(Utilitarios, FormatarInscricaoPorTipo)
{
    struct TCaso {
        int tipo;
        qint64 inscricao;
        const char *texto;
    };
    const TCaso casos[] = {
        {1, 11222333000181, "11.222.333/0001-81"},
        {1, 191, "00.000.000/0001-91"},
        {2, 101234567899, "10.123.45678/99"},
        {2, 5, "00.000.00000/05"},
        {2, 1234567890123, "1234567890123"}, // longer than a CEI: the bare number
        {3, 42, "42"},
    };
    for (const TCaso &caso : casos)
        EXPECT_EQ(U::FormatarInscricao(caso.tipo, caso.inscricao), QString::fromLatin1(caso.texto))
            << caso.tipo << " " << caso.inscricao;
}

TEST(Utilitarios, ValidarCEI)
{
    const CasoInscricao casos[] = {
        {111111111111, false},                                               // weighted sum 48: digit 8
        {111111111118, true},  {100000000003, true},                         // weighted sum 7 has check digit 3
        {100000000004, false}, {0, false},           {1234567890123, false}, // 13 digits
    };
    for (const auto &c : casos)
        EXPECT_EQ(U::ValidarCEI(c.numero), c.valido) << c.numero;
}

TEST(Utilitarios, DigitoModulo11ELinhaDigitavel)
{
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("1")), QStringLiteral("9"));
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("261533")), QStringLiteral("9")); // 3*2+3*3+5*4+1*5+6*6+2*7 = 90, r 2
    const QString codigo = QStringLiteral("85800000001234502392010030512345678901234567");
    ASSERT_EQ(codigo.size(), 44);
    const QString linha = U::LinhaDigitavel(codigo);
    ASSERT_EQ(linha.size(), 48);
    EXPECT_TRUE(U::ValidarLinhaDigitavel(linha));
    EXPECT_EQ(U::RemoverDigitosLinha(linha), codigo);
    EXPECT_EQ(U::DigitosLinha(codigo), QString(linha[11]) + linha[23] + linha[35] + linha[47]);
    QString errada = linha;
    errada[5] = errada[5] == QLatin1Char('9') ? QLatin1Char('0') : QChar(errada[5].unicode() + 1);
    EXPECT_FALSE(U::ValidarLinhaDigitavel(errada));
    EXPECT_TRUE(U::ValidarLinhaDigitavel(linha.left(12) + QStringLiteral(" ") + linha.mid(12)))
        << "non-digits are ignored";
    EXPECT_TRUE(U::LinhaDigitavel(codigo.left(43) + QLatin1Char('X')).isEmpty());
}

TEST(Utilitarios, CodigoDeBarrasArredondaOValorETemQuarentaEQuatroDigitos)
{
    const TDateTime vencimento = Datas::Codificar(2010, 3, 5);
    const QString codigo = U::GerarCodigoBarras(vencimento, 1234.56);
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_TRUE(U::SomenteNumeros(codigo));
    EXPECT_EQ(codigo.left(3), QStringLiteral("858"));
    EXPECT_EQ(codigo.mid(4, 11), QStringLiteral("00000123456")) << "1234.56 * 100 must round, not truncate";
    EXPECT_EQ(codigo.mid(15, 4), QStringLiteral("0239"));
    EXPECT_EQ(codigo.mid(19, 8), QStringLiteral("20100305"));
    EXPECT_EQ(codigo.mid(3, 1), U::DigitoModulo11(codigo.left(3) + codigo.mid(4)));
    const QString outro = U::GerarCodigoBarras(vencimento, 1234.56);
    EXPECT_NE(codigo.mid(27), outro.mid(27)) << "two numbers never share a millisecond";
    EXPECT_EQ(U::GerarCodigoBarras(vencimento, 100000000.0).mid(4, 11), QStringLiteral("10000000000"))
        << "no 32-bit overflow";
    const QString semData = U::GerarCodigoBarras(DataVazia, 10.0);
    ASSERT_EQ(semData.size(), 44) << semData.toStdString();
    EXPECT_EQ(semData.mid(19, 8), QStringLiteral("00000000")) << "an empty due date is written as zeros";
}

TEST(Utilitarios, NumeroUnicoTemDigitoVerificador)
{
    const QString n = U::GerarNumeroUnico();
    ASSERT_EQ(n.size(), 17);
    EXPECT_EQ(n.right(1), U::DigitoModulo11(n.left(16)));
    const qint64 dias = QDate(2007, 1, 1).daysTo(QDate::currentDate().addDays(1));
    EXPECT_EQ(n.left(4).toLongLong(), dias % 10000);
    // Numbers made in a row differ in their time part (day, second, millisecond) alone, whatever
    // the random part draws: the clock is waited for only until it leaves the last millisecond.
    QSet<QString> tempos;
    for (int i = 0; i < 50; ++i)
        tempos.insert(U::GerarNumeroUnico().left(12));
    EXPECT_EQ(tempos.size(), 50);
}

TEST(Utilitarios, LiteraisSql)
{
    EXPECT_EQ(U::SqlTexto(QStringLiteral("D'ÁVILA")), QStringLiteral("'D''ÁVILA'"));
    EXPECT_EQ(U::SqlTexto(QStringLiteral("   ")), QStringLiteral("Null"));
    EXPECT_EQ(U::SqlTexto(QStringLiteral("'; DROP TABLE X; --")), QStringLiteral("'''; DROP TABLE X; --'"));
    EXPECT_EQ(U::SqlFlag(true), QStringLiteral("'S'"));
    EXPECT_EQ(U::SqlFlag(false), QStringLiteral("'N'"));
    EXPECT_EQ(U::SqlInteiro(0), QStringLiteral("Null"));
    EXPECT_EQ(U::SqlInteiro(-7), QStringLiteral("-7"));
    EXPECT_EQ(U::SqlInteiroLongo(12345678901234), QStringLiteral("12345678901234"));
    EXPECT_EQ(U::SqlValor(0.1), QStringLiteral("0.10"));
    EXPECT_EQ(U::SqlValor(1234567.8), QStringLiteral("1234567.80"));
    EXPECT_EQ(U::SqlValor(0.0), QStringLiteral("0.00"));
    EXPECT_EQ(U::SqlReal(0.0), QStringLiteral("Null"));
    EXPECT_EQ(U::SqlReal(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(U::SqlReal(0.000012), QStringLiteral("0.000012")) << "never an exponent";
    EXPECT_EQ(U::SqlReal(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(U::SqlData(DataVazia), QStringLiteral("NULL"));
    EXPECT_EQ(U::SqlData(DataVazia - 5), QStringLiteral("NULL"));
    EXPECT_EQ(U::SqlData(Datas::Codificar(2010, 3, 5), true), QStringLiteral("'2010-03-05'"));
    const TDateTime momento = Datas::DeQDateTime(QDateTime(QDate(2010, 3, 5), QTime(13, 4, 5, 678)));
    EXPECT_EQ(U::SqlData(momento, false, false), QStringLiteral("'2010-03-05 13:04:05'"));
    EXPECT_EQ(U::SqlData(momento, false, true), QStringLiteral("'2010-03-05 13:04:05.678'"));
}

TEST(Utilitarios, ConversoesMarcamELimpamOErro)
{
    EXPECT_EQ(U::ConverterInteiro(QStringLiteral("12A")), 0);
    EXPECT_EQ(CodigoErroConversao, QStringLiteral("0011"));
    EXPECT_EQ(ValorErroConversao, QStringLiteral("12A"));
    EXPECT_EQ(U::ConverterInteiro(QStringLiteral("12345678901234")), 12345678901234LL) << "64-bit";
    EXPECT_TRUE(CodigoErroConversao.isEmpty());
    EXPECT_EQ(U::ConverterInteiro(QString()), 0);
    EXPECT_TRUE(CodigoErroConversao.isEmpty());

    EXPECT_DOUBLE_EQ(U::ConverterValorDecimal(QStringLiteral("000000012300050")), 123000.50);
    EXPECT_DOUBLE_EQ(U::ConverterValorDecimal(QStringLiteral("999999999999999")), 9999999999999.99);
    EXPECT_DOUBLE_EQ(U::ConverterValorDecimal(QStringLiteral("000000000000001")), 0.01);
    EXPECT_EQ(U::ConverterValorDecimal(QStringLiteral("00000000000001X")), 0.0);
    EXPECT_EQ(CodigoErroConversao, QStringLiteral("0011"));

    EXPECT_DOUBLE_EQ(U::TextoParaValor(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_EQ(U::TextoParaValor(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(U::TextoParaInteiro(QStringLiteral("x1")), 0);
    EXPECT_EQ(U::NumeroOuVazio(QStringLiteral("0")), QString());
    EXPECT_EQ(U::NumeroOuVazio(QStringLiteral("15")), QStringLiteral("15"));
}

TEST(Utilitarios, ValorDigitadoSoNoFormatoBrasileiro)
{
    struct Caso {
        const char *texto;
        bool lido;
        double valor;
    };
    const Caso casos[] = {
        {"3.000,50", true, 3000.50}, {"3000,5", true, 3000.5},
        {"3000", true, 3000.0},      {"1.234.567,89", true, 1234567.89},
        {"0,00", true, 0.0},         {"", true, 0.0},
        {"  ", true, 0.0},           {"R$ 3.000,00", true, 3000.0},
        {"1 500,00", true, 1500.0},  {"3000.50", false, 0},
        {"1,234.56", false, 0},      {"abc", false, 0},
        {"30.00", false, 0},         {"1.2345,00", false, 0},
        {"3000,505", false, 0},      {",50", false, 0},
        {"-10,00", false, 0},        {"3.000,", false, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        double valor = -1.0;
        EXPECT_EQ(U::LerValorDigitado(QString::fromUtf8(caso.texto), valor), caso.lido);
        if (caso.lido)
            EXPECT_DOUBLE_EQ(valor, caso.valor);
        else
            EXPECT_EQ(valor, -1.0) << "a refused text leaves the value alone";
    }
}

TEST(Utilitarios, ConverterDataDeCampoDeArquivo)
{
    struct Caso {
        const char *texto;
        bool anoMesDia;
        const char *esperado;
        const char *erro;
    };
    const Caso casos[] = {
        {"", false, "00/00/0000", ""},
        {"0503", false, "00/00/0000", ""},
        {"05032010", false, "05/03/2010", ""},
        {"20100305", true, "05/03/2010", ""},
        {"00000000", false, "00/00/0000", ""},
        {"31022010", false, "1", ""},
        {"0503201A", false, "00/00/0000", "0212"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(U::ConverterData(QString::fromLatin1(c.texto), c.anoMesDia), QString::fromLatin1(c.esperado))
            << c.texto;
        EXPECT_EQ(CodigoErroConversao, QString::fromLatin1(c.erro)) << c.texto;
    }
    EXPECT_EQ(U::TextoParaData(QStringLiteral("05032010"), false), Datas::Codificar(2010, 3, 5));
    EXPECT_EQ(U::TextoParaData(QStringLiteral("20100305"), true), Datas::Codificar(2010, 3, 5));
    EXPECT_EQ(U::TextoParaData(QStringLiteral("00000000"), false), DataVazia);
    EXPECT_EQ(U::TextoParaData(QStringLiteral("30022010"), false), DataInvalida);
    EXPECT_EQ(U::TextoParaData(QStringLiteral("0503"), false), DataInvalida);
    EXPECT_EQ(U::FormatarDataTexto(QStringLiteral("20100305"), true), QStringLiteral("05/03/2010"));
}

TEST(Utilitarios, AvaliarEFormatarDatas)
{
    EXPECT_EQ(U::AvaliarData(DataInvalida), 1);
    EXPECT_EQ(U::AvaliarData(DataVazia), 0);
    EXPECT_EQ(U::AvaliarData(Datas::Codificar(1899, 12, 31)), 2);
    EXPECT_EQ(U::AvaliarData(Datas::Codificar(1900, 1, 1)), 2);
    EXPECT_EQ(U::AvaliarData(Datas::Codificar(1900, 1, 2)), 0);
    EXPECT_EQ(U::AvaliarData(Datas::Codificar(2010, 3, 5)), 0);
    EXPECT_EQ(U::DataParaTexto(Datas::Codificar(2010, 3, 5)), QStringLiteral("05/03/2010"));
    EXPECT_EQ(U::DataParaTexto(DataVazia), QStringLiteral("00/00/0000"));
    EXPECT_EQ(U::DataParaTexto(DataInvalida), QString());
    EXPECT_EQ(U::FormatarDataOuZeros(QStringLiteral("yyyyMMdd"), false, DataVazia), QStringLiteral("00000000"));
    EXPECT_EQ(U::FormatarDataOuZeros(QStringLiteral("yyyyMMdd"), true, DataVazia), QString());
    EXPECT_EQ(U::FormatarDataOuZeros(QStringLiteral("ddMMyyyy"), true, Datas::Codificar(2010, 3, 5)),
              QStringLiteral("05032010"));
    EXPECT_EQ(U::MesesEntre(Datas::Codificar(2010, 3, 5), Datas::Codificar(2009, 12, 31)), 3);
}

TEST(Utilitarios, TestesDeTexto)
{
    EXPECT_TRUE(U::SomenteNumeros(QString()));
    EXPECT_FALSE(U::SomenteNumeros(QStringLiteral("1 2")));
    EXPECT_TRUE(U::SomenteLetras(QStringLiteral("Ana Maria")));
    EXPECT_FALSE(U::SomenteLetras(QStringLiteral("Ânia")));
    EXPECT_TRUE(U::TodosZeros(QStringLiteral("000"), 3));
    EXPECT_FALSE(U::TodosZeros(QStringLiteral("000"), 4));
    EXPECT_TRUE(U::TodosNoves(QStringLiteral("99"), 2));
    EXPECT_FALSE(U::SemRepeticao(QStringLiteral("AaA"), 3));
    EXPECT_TRUE(U::SemRepeticao(QStringLiteral("AAB"), 3));
    EXPECT_TRUE(U::TodosIguais(QString()));
    EXPECT_TRUE(U::TodosIguais(QStringLiteral("7777")));
    EXPECT_FALSE(U::TodosIguais(QStringLiteral("7771")));
    EXPECT_TRUE(U::ContemAposInicio(QStringLiteral("@"), QStringLiteral("a@b")));
    EXPECT_FALSE(U::ContemAposInicio(QStringLiteral("@"), QStringLiteral("@b")));
    EXPECT_TRUE(U::Vazio(QStringLiteral("  ")));

    struct Caso {
        const char *nome;
        bool valido;
        bool completo;
    };
    const Caso nomes[] = {
        {"JOSE DA SILVA", true, true},
        {"JOSE  DA SILVA", false, true},       // two blanks in a row
        {"JOSE DA SILLLVA", false, true},      // same letter three times
        {"JOS\xC3\x89 DA SILVA", false, true}, // accented letter
        {" JOSE SILVA", false, true},          // starts with a blank
        {"JOSE S", true, false},               // last word of one letter
        {"AB CD", true, true},
        {"J SILVA", true, false},                // first word of one letter
        {"JOSE", true, false},                   // one word
        {"jose da silva", true, true},           // ASCII letters in either case
        {"GRO\xC3\x9F SILVA", false, true},      // sharp s, "SS" in upper case
        {"LU\xC4\xB1S SILVA", false, true},      // dotless i, "I" in upper case
        {"JOSE \xC5\xBFILVA", false, true},      // long s, "S" in upper case
        {"\xEF\xAC\x81LIPE SILVA", false, true}, // fi ligature, "FI" in upper case
    };
    for (const Caso &c : nomes) {
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(U::NomeValido(nome), c.valido) << c.nome;
        EXPECT_EQ(U::NomeCompleto(nome), c.completo) << c.nome;
    }
}

TEST(Utilitarios, Formatos)
{
    EXPECT_EQ(U::FormatarCNPJ(QStringLiteral("191")), QStringLiteral("00.000.000/0001-91"));
    EXPECT_EQ(U::FormatarPIS(QStringLiteral("12345678901")), QStringLiteral("123.45678.90-1"));
    EXPECT_EQ(U::FormatarPIS(QStringLiteral("1234567890")), QStringLiteral("012.34567.89-0"));
    EXPECT_EQ(U::FormatarPIS(QString()), QString());
    EXPECT_EQ(U::FormatarMascara(QStringLiteral("11222333000181"), QStringLiteral("CNPJ")),
              QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(U::FormatarMascara(QStringLiteral("12345678901"), QStringLiteral("PIS")),
              QStringLiteral("123.45678.90-1"));
    EXPECT_EQ(U::FormatarMoeda(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(U::FormatarMoeda(-0.5), QStringLiteral("-0,50"));
    EXPECT_EQ(U::FormatarNumero12(42), QStringLiteral("000000000042"));
    EXPECT_EQ(U::Completar(QStringLiteral("abc"), 5, true), QStringLiteral("  abc"));
    EXPECT_EQ(U::Completar(QStringLiteral("abcdef"), 4, false), QStringLiteral("abcd"));
    EXPECT_EQ(U::CompletarCom(QStringLiteral("7"), QLatin1Char('0'), 3, true), QStringLiteral("007"));
    EXPECT_EQ(U::ExtrairDigitos(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    EXPECT_EQ(U::InteiroLongoOuTexto(QStringLiteral("Todos"), 0), QStringLiteral("Todos"));
    EXPECT_EQ(U::JuntarInteiros({1, 22, 333}), QStringLiteral("1,22,333"));
    EXPECT_EQ(U::SubstituirTextos(QStringLiteral("a-b-c"), QStringLiteral("+"), {QStringLiteral("-")}, false),
              QStringLiteral("a+b+c"));
    EXPECT_EQ(U::SubstituirTextos(QStringLiteral("x?y?"), QStringLiteral("?"),
                                  {QStringLiteral("1"), QStringLiteral("2")}, true),
              QStringLiteral("x1y2"));
    EXPECT_EQ(U::PrimeiroCaractere(QString()), QLatin1Char(' '));
    EXPECT_EQ(U::SomaCaracteres(QStringLiteral("AB")), 131);
    EXPECT_EQ(U::FiltrarTeclaNumerica(QLatin1Char('5')), QLatin1Char('5'));
    EXPECT_EQ(U::FiltrarTeclaNumerica(QLatin1Char('a')), QChar());
}

TEST(Utilitarios, TruncarCortaSemArredondar)
{
    struct Caso {
        double valor;
        int casas;
        double esperado;
    };
    const Caso casos[] = {
        {0.29, 2, 0.29}, // 0.29 * 100 is 28.999999999999996 in binary
        {1.999, 2, 1.99},
        {-1.999, 2, -1.99},
        {1234.5678, 2, 1234.56},
        {0.004, 2, 0.0},
        {1.15, 2, 1.15},
        {12345678.91, 2, 12345678.91},
        {0.009999999999999999, 2, 0.01}, // a product its 15-digit text shows as a whole cent keeps it
        {0.00001, 2, 0.0},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(U::Truncar(c.valor, c.casas), c.esperado) << c.valor;
}

} // namespace
