// The guides of the system as the guide consultation lists them (by kind, by file, sent only),
// their workers with the sum of the twenty amounts, and their deletion: worker guides with their
// guide, processed bonds left without a settled guide back to closed, all or nothing.
#include "ApoioGuiasGeradas.h"

#include "unConsultaGuias.h"

using namespace ApoioMovimento;
namespace G = ConsultaGuias;

namespace
{

class ConsultaGuias : public TTesteGuiasGeradas
{
protected:
    // When Consultar fails, its message is recorded but the list is still returned, so the
    // caller's size checks fail as well.
    QList<TGuiaConsultada> Listar(G::TTipo tipo, const QString &identificador = QString(), bool enviadas = false)
    {
        QList<TGuiaConsultada> guias;
        QString mensagem;
        EXPECT_TRUE(G::Consultar(tipo, identificador, enviadas, guias, mensagem)) << mensagem.toStdString();
        return guias;
    }
    int Quantas(G::TTipo tipo, const QString &identificador = QString(), bool enviadas = false)
    {
        return static_cast<int>(Listar(tipo, identificador, enviadas).size());
    }
    // The argument is a table name, optionally followed by a WHERE clause, for example
    // "SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '…'".
    int Contar(const QString &tabelaCondicao) const
    {
        return Valor(QStringLiteral("COUNT(*)"), tabelaCondicao).toInt();
    }
};

TEST_F(ConsultaGuias, GuiaListadaComInscricaoFormatadaSituacaoEValores)
{
    const QList<TGuiaConsultada> guias = Listar(G::TTipo::Todas);
    ASSERT_EQ(guias.size(), 1);
    const TGuiaConsultada &g = guias.first();
    EXPECT_EQ(g.CodigoBarras, m_codigo);
    EXPECT_EQ(G::FormatarInscricao(g.TipoInscricao, g.Inscricao), QStringLiteral("11.222.333/0001-81"));
    // The company name is the 40 characters from column 53 of the second line of the file,
    // trimmed.
    EXPECT_EQ(g.RazaoSocial, m_linhas[1].mid(53, 40).trimmed());
    // The situation is "N" while the guide is only validated and becomes "S" once it is processed,
    // as checked below.
    EXPECT_EQ(G::Situacao(g), QStringLiteral("N"));
    EXPECT_EQ(G::DicaSituacao(g), QStringLiteral("Guia Validada"));
    EXPECT_EQ(g.QtdTrabalhadores, 1);
    EXPECT_GT(g.Valor, 0.0);
    // Both sides go through FormatarValor, so differences below the printed precision do not
    // count.
    EXPECT_EQ(G::FormatarValor(g.Valor),
              G::FormatarValor(Valor(QStringLiteral("VR_TOTAL_RECOLHIDO"),
                                     QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1'").arg(m_codigo))
                                   .toDouble()));

    // The worker's value is the sum of the twenty amounts, which the guide's total also is.
    QList<TTrabalhadorGuia> trabalhadores;
    QString mensagem;
    ASSERT_TRUE(G::ListarTrabalhadores(g.CodigoBarras, trabalhadores, mensagem));
    ASSERT_EQ(trabalhadores.size(), 1);
    EXPECT_EQ(trabalhadores.first().PIS, PisA);
    EXPECT_EQ(trabalhadores.first().Nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(trabalhadores.first().Admissao, Admissao);
    // A tolerance of 0.001 is used because the worker's value is a sum of doubles.
    EXPECT_NEAR(trabalhadores.first().Valor, g.Valor, 0.001);

    Processar();
    const QList<TGuiaConsultada> processadas = Listar(G::TTipo::Processadas);
    ASSERT_EQ(processadas.size(), 1);
    EXPECT_EQ(G::Situacao(processadas.first()), QStringLiteral("S"));
    EXPECT_EQ(G::DicaSituacao(processadas.first()), QStringLiteral("Guia Processada"));
}

TEST_F(ConsultaGuias, TiposArquivoEEnviadas)
{
    // Thirty '1' characters make an identifier that matches no file of the fixture.
    const QString outro(30, QLatin1Char('1'));
    struct TCaso {
        const char *nome;
        G::TTipo tipo;
        bool doArquivo;
        bool outroArquivo;
        bool enviadas;
        int antes, protocolada, processada; // guides found: as closed, with the protocol, processed
    };
    const TCaso casos[] = {
        {"todas", G::TTipo::Todas, false, false, false, 1, 1, 1},
        {"todas enviadas", G::TTipo::Todas, false, false, true, 0, 1, 1},
        {"informativas", G::TTipo::Informativas, false, false, false, 1, 1, 0},
        {"informativas enviadas", G::TTipo::Informativas, false, false, true, 0, 1, 0},
        {"processadas", G::TTipo::Processadas, false, false, false, 0, 0, 1},
        {"do arquivo", G::TTipo::Todas, true, false, false, 1, 1, 1},
        {"de outro arquivo", G::TTipo::Todas, false, true, false, 0, 0, 0},
    };
    // The pointer to member chooses which of the three expected counts to compare, so the same
    // table of cases is checked after each stage.
    const auto conferir = [&](int TCaso::*esperado, const char *etapa) {
        for (const TCaso &c : casos) {
            // An empty identifier applies no file filter. For example, "todas" finds the guide
            // while "de outro arquivo" finds nothing at any stage.
            const QString id = c.doArquivo ? m_identificador : c.outroArquivo ? outro : QString();
            EXPECT_EQ(Quantas(c.tipo, id, c.enviadas), c.*esperado) << c.nome << " " << etapa;
        }
    };
    // The stages must run in this order: closed, then protocol, then processed. "informativas"
    // goes 1, 1, 0 because a processed guide leaves that list, and "todas enviadas" goes 0, 1, 1
    // because only the protocol makes a guide count as sent.
    conferir(&TCaso::antes, "fechado");
    Protocolar();
    conferir(&TCaso::protocolada, "protocolado");
    Processar();
    conferir(&TCaso::processada, "processado");

    QList<TGuiaConsultada> guias;
    QString mensagem;
    // An identifier carrying quotes is refused: Consultar returns false with 0451 instead of
    // listing guides.
    EXPECT_FALSE(G::Consultar(G::TTipo::Todas, QStringLiteral("1' OR '1'='1"), false, guias, mensagem));
    EXPECT_EQ(mensagem, QStringLiteral("0451"));
}

TEST_F(ConsultaGuias, ExcluirLevaAsGuiasDosTrabalhadoresEFechaOVinculoSemGuiaQuitada)
{
    // The guide is processed first so the bond starts as Processado and the delete has a state to
    // undo.
    Processar();
    ASSERT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
    const TExclusaoGuias exclusao = G::Excluir({m_codigo});
    ASSERT_TRUE(exclusao.Ok) << exclusao.Mensagem.toStdString();
    EXPECT_EQ(exclusao.Mensagem, QStringLiteral("0068"));
    EXPECT_EQ(exclusao.GuiasExcluidas, 1);
    EXPECT_EQ(exclusao.TrabalhadoresExcluidos, 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 0);
    // No other settled guide covers PisA, so the bond goes back to Fechado.
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    ASSERT_EQ(exclusao.VinculosFechados.size(), 1);
    EXPECT_EQ(exclusao.VinculosFechados.first().PIS, PisA);
    // The registration of the file stays: only the guides go.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO")), 1);

    // The second delete of the same code finds nothing and answers 0092.
    EXPECT_EQ(G::Excluir({m_codigo}).Mensagem, QStringLiteral("0092"));
}

TEST_F(ConsultaGuias, OutraGuiaQuitadaMantemOVinculoProcessado)
{
    Processar();
    // The first round keeps a settled copy of the guide and the second an unsettled one. The
    // deleted guide is restored at the end of each round.
    for (const bool quitada : {true, false}) {
        const QString copia = CopiarGuia(quitada);
        // Deleting the bank's guide: the bond stays processed only while another settled guide covers it.
        const TExclusaoGuias exclusao = G::Excluir({m_codigo});
        ASSERT_TRUE(exclusao.Ok);
        EXPECT_EQ(EstadoGravado(PisA), quitada ? EstadoMovimento::Processado : EstadoMovimento::Fechado) << quitada;
        // The copy's worker guide survives the delete of m_codigo, since only the code given is
        // deleted.
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(copia)), 1);
        // Put the bank's guide back under its code for the next round.
        Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET CO_BARRAS = '%1' WHERE CO_BARRAS = '%2'")
                     .arg(m_codigo, copia));
        Executar(QStringLiteral("UPDATE SFGTBG09_GUIA_INDIVIDUAL SET CO_BARRAS = '%1' WHERE CO_BARRAS = '%2'")
                     .arg(m_codigo, copia));
        // Every bond row is reset, not only PisA's.
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3"));
    }
}

TEST_F(ConsultaGuias, ExclusaoRecusadaNoMeioNaoMudaNada)
{
    Processar();
    // Deleting from the totalising table is made to fail. The worker guides, which go before it,
    // must be back afterwards, and the bond must still be Processado.
    RecusarExclusao(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"));
    const TExclusaoGuias exclusao = G::Excluir({m_codigo});
    EXPECT_FALSE(exclusao.Ok);
    EXPECT_EQ(exclusao.Mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 1) << "the worker guides deleted first came back";
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
}

} // namespace
