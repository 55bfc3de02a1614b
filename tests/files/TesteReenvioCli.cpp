// torvcli reenvio solicitar driven as a process: the request of the guides given, the refusal of
// the first guide that fails its check, and the misuses.
#include "ApoioReenvio.h"

#include "ApoioCli.h"
#include "unSistema.h"

using namespace ApoioReenvio;

namespace
{

class LinhaComandoReenvio : public TTesteReenvio
{
protected:
    // SetUp closes the base after TTesteReenvio::SetUp so the torvcli process can open it itself.
    void SetUp() override
    {
        TTesteReenvio::SetUp();
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    void TearDown() override
    {
        // The base is closed before the parent teardown in case a test left it open.
        Sistema::FecharBaseDados();
        TTesteReenvio::TearDown();
    }

    TSaidaTorvcli Solicitar(const QStringList &argumentos) const
    {
        // Every call is "torvcli reenvio solicitar" followed by the given arguments, run in the
        // test's folder.
        return RodarTorvcli(Pasta(), QStringList{QStringLiteral("reenvio"), QStringLiteral("solicitar")} + argumentos);
    }
    // Each registered employer entry as "tipo inscricao barras".
    QStringList EntradasRegistradas()
    {
        // The base is opened only for the query and closed again so a later torvcli run can open
        // it. EXPECT is used because a failure must still return a list.
        EXPECT_TRUE(Sistema::AbrirBaseDados());
        const QStringList entradas =
            Linhas(QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, CO_BARRAS_ENVIO_EMPRESA FROM "
                                  "SFGTBG15_ENVIO_EMPRESA ORDER BY 1, 2"));
        Sistema::FecharBaseDados();
        return entradas;
    }
};

// A typed line written as the guide prints it: blocks apart, the check digits after a blank.
QString LinhaImpressa(const QString &codigo)
{
    // Eight pieces joined by spaces, for example eleven digits, a space, one check digit, and so
    // on, as LinhaImpressa's comment describes.
    const QString l = Linha(codigo);
    return QStringList{l.mid(0, 11),  l.mid(11, 1), l.mid(12, 11), l.mid(23, 1),
                       l.mid(24, 11), l.mid(35, 1), l.mid(36, 11), l.mid(47, 1)}
        .join(QLatin1Char(' '));
}

TEST_F(LinhaComandoReenvio, GuiasDadasNoArquivoSelado)
{
    // Options may come in any order; here --saida sits between the two --guia. Each guide is
    // "inscription:dd/mm/yyyy:line". The first is a masked CNPJ with the printed line, the second
    // a plain CEI with the unbroken line.
    const TSaidaTorvcli e =
        Solicitar({QStringLiteral("--guia"), QStringLiteral("11.222.333/0001-81:15/07/2024:") + LinhaImpressa(CodigoA),
                   QStringLiteral("--saida"), DestinoReenvio(), QStringLiteral("--guia"),
                   QString::number(CeiA) + QStringLiteral(":20/08/2024:") + Linha(CodigoB)});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Success prints two lines. The identifier is the second word of the first line.
    const QStringList saida = e.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(saida.size(), 2) << e.saida.toStdString();
    const QString id = saida[0].section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(saida[0], QStringLiteral("Arquivo %1 gravado em %2").arg(id, DestinoReenvio()));
    EXPECT_EQ(saida[1], QStringLiteral("Guias: 2"));
    const QStringList conteudo = LinhasSeladas(DestinoReenvio(), id, TSolicitacaoReenvio::NomeComponente());
    ASSERT_EQ(conteudo.size(), 4);
    // Header positions 54–83 hold the identifier.
    EXPECT_EQ(conteudo[0].mid(54, 30), id);
    // mid(1, 67) skips the record type and reads inscription type, 14-digit inscription, date and
    // 44-character bar code.
    EXPECT_EQ(conteudo[1].mid(1, 67), QStringLiteral("11122233300018115072024") + CodigoA);
    // The CEI is zero-padded to 14 after its type 2.
    EXPECT_EQ(conteudo[2].mid(1, 67), QStringLiteral("20010123456789920082024") + CodigoB);
    // Type was not passed for either guide. A 14-digit value was registered as type 1 and the
    // 12-digit CEI as type 2.
    EXPECT_EQ(EntradasRegistradas(),
              (QStringList{"1|11222333000181|" + Linha(CodigoA), "2|101234567899|" + Linha(CodigoB)}));
}

TEST_F(LinhaComandoReenvio, RecusasECodigosDeSaida)
{
    const QString saida = DestinoReenvio();
    const QString boa = QString::number(CnpjA) + QStringLiteral(":15/07/2024:") + Linha(CodigoA);
    QString quartoErrado = Linha(CodigoB);
    // Index 47 is the fourth check digit. Adding one modulo 10 always changes it.
    quartoErrado[47] = QChar(u'0' + (quartoErrado[47].digitValue() + 1) % 10);
    struct TCaso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        QString erro; // how the error output starts
    };
    // Builds --saida first, then one --guia for each text.
    const auto guias = [&saida](const QStringList &textos) {
        QStringList argumentos{QStringLiteral("--saida"), saida};
        for (const QString &t : textos)
            argumentos << QStringLiteral("--guia") << t;
        return argumentos;
    };
    const QString uso = QStringLiteral("Uso: torvcli reenvio solicitar");
    // Malformed arguments exit with 2 and the usage text. A guide that parses but fails its check
    // exits with 1 and "SP", then Incluir's code and a tab. A 13-digit inscription gets 0239, the
    // code for an unchosen type.
    const std::vector<TCaso> casos = {
        {"sem --saida", {QStringLiteral("--guia"), boa}, 2, uso},
        {"sem --guia", {QStringLiteral("--saida"), saida}, 2, uso},
        {"--guia sem valor", {QStringLiteral("--saida"), saida, QStringLiteral("--guia")}, 2, uso},
        {"guia sem data", guias({QString::number(CnpjA) + QLatin1Char(':') + Linha(CodigoA)}), 2, uso},
        {"inscrição com letras", guias({QStringLiteral("CNPJ") + boa}), 2, uso},
        {"linha com letras", guias({boa + QLatin1Char('X')}), 2, uso},
        {"opção desconhecida", guias({boa}) + QStringList{QStringLiteral("--todas"), QStringLiteral("1")}, 2, uso},
        {"quarto dígito errado na segunda guia",
         guias({boa, QString::number(CeiA) + QStringLiteral(":20/08/2024:") + quartoErrado}), 1,
         QStringLiteral("SP0242\t")},
        {"a mesma linha duas vezes, outra data",
         guias({boa, QString::number(CnpjB) + QStringLiteral(":01/08/2024:") + Linha(CodigoA)}), 1,
         QStringLiteral("SP0471\t")},
        {"inscrição de 13 dígitos", guias({QStringLiteral("1222333000181:15/07/2024:") + Linha(CodigoA)}), 1,
         QStringLiteral("SP0239\t")},
        {"CNPJ inválido", guias({QStringLiteral("11222333000182:15/07/2024:") + Linha(CodigoA)}), 1,
         QStringLiteral("SP0021\t")},
        {"data que não existe", guias({QString::number(CnpjA) + QStringLiteral(":31/02/2024:") + Linha(CodigoA)}), 1,
         QStringLiteral("SP0063\t")},
        {"linha curta", guias({QString::number(CnpjA) + QStringLiteral(":15/07/2024:") + Linha(CodigoA).left(47)}), 1,
         QStringLiteral("SP0241\t")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // No refusal prints anything on standard output.
        const TSaidaTorvcli e = Solicitar(caso.argumentos);
        EXPECT_EQ(e.codigo, caso.codigo) << e.erro.toStdString();
        EXPECT_TRUE(e.erro.startsWith(caso.erro)) << e.erro.toStdString();
        EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    }
    // The refused guide is named with its place and its text.
    const TSaidaTorvcli e =
        Solicitar(guias({boa, QString::number(CeiA) + QStringLiteral(":20/08/2024:") + quartoErrado}));
    // The second, refused guide is named by its place and starts with its inscription as typed.
    EXPECT_TRUE(e.erro.contains(QStringLiteral("guia 2: ") + QString::number(CeiA))) << e.erro.toStdString();
    // The first guide was valid, yet nothing was written or registered, so every guide is checked
    // before generation starts.
    EXPECT_TRUE(ArquivosDaSaida().isEmpty());
    EXPECT_TRUE(EntradasRegistradas().isEmpty());
}

} // namespace
