// torvcli retorno carregar as a process, on a closed collection: the processed guides exit 0 with
// what was stored, the rejection of the guides exits 1 with each reason's code, a misuse exits 2.
#include "ApoioCli.h"
#include "ApoioFechamento.h"
#include "ApoioRetorno.h"

#include "unSistema.h"

using namespace ApoioMovimento;

namespace
{

// Reuses the closing fixture so the command line finds a closed collection in Pasta().
class LinhaComandoRetorno : public TTesteFechamento
{
};

TEST_F(LinhaComandoRetorno, CarregarRejeitadoProcessadoEUsoErrado)
{
    QString identificador;
    QStringList linhas;
    FecharLendo(identificador, linhas);
    ASSERT_FALSE(HasFatalFailure());
    // The raw barcode from the second line, in the form the rejection file carries it.
    const QString codigo = linhas[1].mid(216, 44);
    const QString rejeitado =
        ApoioRetorno::Gravar(m_saida.filePath(QStringLiteral("REJEITADO.KD")),
                             ApoioRetorno::Rejeitado(identificador, {{Cnpj, codigo, QStringLiteral("01")},
                                                                     {Cnpj, codigo, QStringLiteral("10")}}));
    const QString processado =
        ApoioRetorno::Gravar(m_saida.filePath(QStringLiteral("RETORNO.txt")), ApoioRetorno::Processado(linhas));
    // The command line opens the database file itself.
    Sistema::FecharBaseDados();

    // Without a file argument the command exits 2 and prints its usage text on stderr.
    TSaidaTorvcli e = RodarTorvcli(Pasta(), {QStringLiteral("retorno"), QStringLiteral("carregar")});
    EXPECT_EQ(e.codigo, 2);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("Uso:")));

    // A rejection exits 1; stdout lists each reason as its line and zero-padded code separated by
    // tabs, and stderr gives the count of rejected guides.
    e = RodarTorvcli(Pasta(), {QStringLiteral("retorno"), QStringLiteral("carregar"), rejeitado});
    EXPECT_EQ(e.codigo, 1) << e.saida.toStdString() << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("linha 2\t0456\t"))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("linha 3\t0296\t"))) << e.saida.toStdString();
    EXPECT_TRUE(e.erro.contains(QStringLiteral("2 guia(s) rejeitada(s)"))) << e.erro.toStdString();

    // The processed answer exits 0 and reports its three counts on stdout.
    e = RodarTorvcli(Pasta(), {QStringLiteral("retorno"), QStringLiteral("carregar"), processado});
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("guias completadas: 1\tguias de trabalhadores gravadas: 1\t"
                                                "vínculos processados: 1")))
        << e.saida.toStdString();

    // The database was closed for the command line, so it is opened again to read A's state.
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
}

} // namespace
