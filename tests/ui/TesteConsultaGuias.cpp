// The guide consultation and its filter window, and the generated files window, driven by their
// object names offscreen over a closed collection whose guide the bank processed: what the grids
// show and how they sort, printing, deleting (refused midway: nothing changes and it is said),
// saving a guide file again and searching.
#include "../files/ApoioGuiasGeradas.h"
#include "../reports/ApoioRelatorio.h"
#include "ApoioModal.h"

#include "uArquivosEnviadosNolva.h"
#include "uConsultaGuias.h"
#include "uPrincipal.h"
#include "uSelecaoGuias.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace ApoioMovimento;

namespace
{

class JanelasGuias : public TTesteGuiasGeradas
{
protected:
    void SetUp() override
    {
        TTesteGuiasGeradas::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Processar();
        ASSERT_FALSE(HasFatalFailure());
        // A second, unsettled guide of another name and a smaller value.
        m_copia = CopiarGuia(false);
        Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET NO_RAZAO_SOCIAL = 'AAA COMERCIO', "
                                "VR_TOTAL_RECOLHIDO = 1.5 WHERE CO_BARRAS = '%1'")
                     .arg(m_copia));
    }
    int Contar(const QString &tabelaCondicao) const
    {
        return Valor(QStringLiteral("COUNT(*)"), tabelaCondicao).toInt();
    }

    QString m_copia;
};

TEST_F(JanelasGuias, ConsultaMostraOrdenaImprimeEExclui)
{
    TArvore arvore;
    ASSERT_TRUE(arvore.Preencher());
    DefinirArvoreAtiva(&arvore);
    TfrmConsultaGuiasTotal janela(ConsultaGuias::TTipo::Todas);
    ASSERT_EQ(janela.Consultar(), 2);
    janela.show();
    QTableWidget *grade = janela.findChild<QTableWidget *>(QStringLiteral("dbgEmpresa"));
    ASSERT_EQ(grade, janela.GradeEmpresa());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Consulta de Guias"));
    const QString razao = m_linhas[1].mid(53, 40).trimmed();
    // Same inscription: the name orders them.
    EXPECT_EQ(Coluna(grade, 2), (QStringList{QStringLiteral("AAA COMERCIO"), razao}));
    EXPECT_EQ(Coluna(grade, 0), (QStringList{QStringLiteral("N"), QStringLiteral("S")}));
    EXPECT_EQ(grade->item(0, 0)->toolTip(), QStringLiteral("Guia Validada"));
    EXPECT_EQ(grade->item(1, 0)->toolTip(), QStringLiteral("Guia Processada"));
    EXPECT_EQ(Celula(grade, 1, 1), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Celula(grade, 0, 4), QStringLiteral("1,50"));
    EXPECT_TRUE(grade->isColumnHidden(5) && grade->isColumnHidden(6));
    Fotografar(janela, "consulta_guias");

    ClicarTitulo(grade, 0);
    EXPECT_EQ(Coluna(grade, 0), (QStringList{QStringLiteral("N"), QStringLiteral("S")}));
    ClicarTitulo(grade, 0);
    EXPECT_EQ(Coluna(grade, 0), (QStringList{QStringLiteral("S"), QStringLiteral("N")}));
    ClicarTitulo(grade, 4);
    EXPECT_EQ(Celula(grade, 0, 4), QStringLiteral("1,50"));

    // The settled guide's workers, and its printed guide.
    grade->selectRow(Coluna(grade, 0).indexOf(QStringLiteral("S")));
    janela.Paginas()->setCurrentIndex(1);
    EXPECT_EQ(Coluna(janela.GradeTrabalhador(), 0), QStringList{QStringLiteral("123.45678.91-9")});
    EXPECT_EQ(Coluna(janela.GradeTrabalhador(), 1), QStringList{QStringLiteral("JOSE DA SILVA")});
    Fotografar(janela, "consulta_guias_trabalhador");
    ApoioRelatorio::TVisualizacao vista = ApoioRelatorio::Visualizar([&] { janela.BotaoImprimir()->click(); });
    EXPECT_TRUE(vista.aberta);
    EXPECT_EQ(vista.paginas, 1) << "the statement of the one worker";
    janela.Paginas()->setCurrentIndex(0);
    grade->selectAll();
    vista = ApoioRelatorio::Visualizar([&] { janela.BotaoImprimir()->click(); });
    EXPECT_TRUE(vista.aberta);
    EXPECT_EQ(vista.paginas, 2) << "one page per guide";

    // Refused midway: the question, then the failure said, and nothing changed.
    grade->clearSelection();
    grade->selectRow(Coluna(grade, 0).indexOf(QStringLiteral("S")));
    RecusarExclusao(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"));
    dialogos.respostas = {Resposta::Sim};
    janela.BotaoExcluir()->click();
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("KD0430"), QStringLiteral("KD0144")}));
    EXPECT_TRUE(dialogos.mensagens.first().texto.contains(QStringLiteral("exclusão de 1 guia(s)")));
    EXPECT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 2);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);

    // Answered No: nothing happens.
    Executar(QStringLiteral("DROP TRIGGER T_TESTE_EXCLUSAO"));
    dialogos.mensagens.clear();
    dialogos.respostas = {Resposta::Nao};
    janela.BotaoExcluir()->click();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), 2);

    // Done: the guide and its worker guide go, the bond is closed again in the register and the tree.
    dialogos.respostas = {Resposta::Sim};
    janela.BotaoExcluir()->click();
    EXPECT_EQ(Coluna(grade, 0), QStringList{QStringLiteral("N")});
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(m_codigo)), 0);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    EXPECT_EQ(arvore.Atual().Icone, IconeArvore::VinculoFechado);
    EXPECT_TRUE(janela.Excluiu());
    DefinirArvoreAtiva(nullptr);
}

TEST_F(JanelasGuias, FiltroPedeOTipoEAbreAConsulta)
{
    {
        TfrmPrincipal principal;
        QAction *porGuias =
            principal.Acao({QStringLiteral("&Relatórios"), QStringLiteral("&Guias"), QStringLiteral("Por &Guias")});
        ASSERT_NE(porGuias, nullptr);
        EXPECT_TRUE(porGuias->isEnabled());
        QAction *gerados =
            principal.Acao({QStringLiteral("E&xibir"), QStringLiteral("Arquivos &Gerados para Envio à NOLVA")});
        ASSERT_NE(gerados, nullptr);
        EXPECT_TRUE(gerados->isEnabled());
    }
    TfrmSelecaoGuias filtro;
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("Filtro de Pesquisa de Guia"));
    filtro.show();
    Fotografar(filtro, "filtro_guias");
    QPushButton *consultar = filtro.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    ASSERT_NE(consultar, nullptr);
    consultar->click();
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("KD0264")});

    struct TCaso {
        const char *opcao;
        const char *titulo;
        QStringList situacoes; // the guides the consultation lists; none gives KD0087
    };
    // The copy's file has no protocol yet: only the processed guide is the bank's.
    const TCaso casos[] = {
        {"rbProcessadas", "Consulta de Guias - Guias Processadas ", {QStringLiteral("S")}},
        {"rbInformativas", "", {}},
        {"rbTodas", "Consulta de Guias", {QStringLiteral("S")}},
    };
    for (const TCaso &c : casos) {
        dialogos.mensagens.clear();
        filtro.findChild<QRadioButton *>(QLatin1String(c.opcao))->setChecked(true);
        QString titulo;
        QStringList situacoes;
        QuandoModal<TfrmConsultaGuiasTotal>([&](TfrmConsultaGuiasTotal *consulta) {
            titulo = consulta->windowTitle();
            situacoes = Coluna(consulta->GradeEmpresa(), 0);
            consulta->reject();
        });
        consultar->click();
        if (c.situacoes.isEmpty()) {
            EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("KD0087")}) << c.opcao;
            // The pending watch closes the next consultation, which the protocol below opens.
            Protocolar();
            consultar->click();
            EXPECT_EQ(situacoes, QStringList{QStringLiteral("N")}) << "validated, sent, not processed";
            Executar(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET CO_PROTOCOLO = NULL"));
            continue;
        }
        EXPECT_EQ(titulo, QLatin1String(c.titulo)) << c.opcao;
        EXPECT_EQ(situacoes, c.situacoes) << c.opcao;
    }
}

TEST_F(JanelasGuias, ArquivosGeradosListaDetalhaSalvaLocalizaEExclui)
{
    Executar(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET IC_ARQUIVO_ATENDIDO = 'S', IC_ARQUIVO_VALIDO = 'N', "
                            "CO_PROTOCOLO = 'PRT-77'"));
    TfrmArquivosEnviadosNolva janela;
    ASSERT_TRUE(janela.Carregar()) << janela.Mensagem.toStdString();
    janela.show();
    QTableWidget *arquivos = janela.findChild<QTableWidget *>(QStringLiteral("dbgArquivos"));
    ASSERT_EQ(arquivos, janela.GradeArquivos());
    ASSERT_EQ(arquivos->rowCount(), 1);
    EXPECT_EQ(arquivos->item(0, 0)->toolTip(), QStringLiteral("Rejeitado"));
    EXPECT_FALSE(arquivos->item(0, 0)->icon().isNull());
    EXPECT_EQ(Celula(arquivos, 0, TfrmArquivosEnviadosNolva::ColArquivo), QStringLiteral("Recolhimento Rescisório"));
    EXPECT_EQ(Celula(arquivos, 0, TfrmArquivosEnviadosNolva::ColNome), Destino());
    EXPECT_EQ(arquivos->item(0, TfrmArquivosEnviadosNolva::ColNome)->toolTip(), Destino());
    EXPECT_TRUE(arquivos->isColumnHidden(TfrmArquivosEnviadosNolva::ColIdentificador));
    EXPECT_TRUE(janela.BotaoSalvar()->isVisible());
    Fotografar(janela, "arquivos_gerados");

    // Details: the employer, then its worker.
    janela.Paginas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Paginas()->currentIndex(), 1);
    EXPECT_EQ(janela.EdtArquivo()->text(), Destino());
    EXPECT_EQ(janela.EdtProtocolo()->text(), QStringLiteral("PRT-77"));
    EXPECT_TRUE(janela.EdtDataRecolhimento()->isVisible());
    EXPECT_FALSE(janela.BotaoExcluir()->isVisible());
    EXPECT_EQ(Coluna(janela.GradeEmpresa(), 0), QStringList{QStringLiteral("11.222.333/0001-81")});
    EXPECT_EQ(Celula(janela.GradeEmpresa(), 0, 4), m_codigo);
    janela.PaginasDetalhe()->setCurrentIndex(1);
    EXPECT_EQ(Coluna(janela.GradeTrabalhador(), 0), QStringList{QStringLiteral("123.45678.91-9")});
    EXPECT_EQ(Coluna(janela.GradeTrabalhador(), 1), QStringList{QStringLiteral("JOSE DA SILVA")});
    EXPECT_EQ(janela.LblProtocolo()->text(), QStringLiteral("Empresa:"));
    EXPECT_TRUE(janela.EdtProtocolo()->text().startsWith(QStringLiteral("11.222.333/0001-81 - ")));
    EXPECT_FALSE(janela.BotaoImprimir()->isEnabled());
    Fotografar(janela, "arquivos_gerados_detalhes");
    janela.PaginasDetalhe()->setCurrentIndex(0);
    const ApoioRelatorio::TVisualizacao vista = ApoioRelatorio::Visualizar([&] { janela.BotaoImprimir()->click(); });
    EXPECT_TRUE(vista.aberta);
    EXPECT_EQ(vista.titulo, QStringLiteral("Arquivos Enviados à NOLVA"));
    EXPECT_EQ(vista.relatorio.QuantidadeLinhas(), 1);

    // Searches: a protocol not there, a worker found from the file page down to its row.
    janela.Paginas()->setCurrentIndex(0);
    janela.Localizar(QStringLiteral("PROTOCOLO-XYZ"));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("AE0348")});
    janela.Localizar(QStringLiteral("PIS/PASEP-12345678919"));
    EXPECT_EQ(janela.Paginas()->currentIndex(), 1);
    EXPECT_EQ(janela.PaginasDetalhe()->currentIndex(), 1);
    EXPECT_EQ(janela.GradeTrabalhador()->currentRow(), 0);
    janela.Paginas()->setCurrentIndex(0);
    dialogos.mensagens.clear();
    janela.Localizar(QStringLiteral("RAZAO-PADARIA"));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("AE0092")});

    // Saved again under a new name: the grid and the register take it.
    const QString novo = m_saida.filePath(QStringLiteral("NOVO.KDF"));
    dialogos.arquivoSalvar = novo;
    dialogos.mensagens.clear();
    janela.BotaoSalvar()->click();
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("AE0485")});
    EXPECT_TRUE(dialogos.mensagens.first().texto.contains(QStringLiteral("Arquivo salvo com sucesso")));
    EXPECT_EQ(Celula(arquivos, 0, TfrmArquivosEnviadosNolva::ColNome), novo);
    EXPECT_TRUE(QFile::exists(novo));

    // Deleted: the last file goes and the four buttons with it.
    dialogos.mensagens.clear();
    dialogos.respostas = {Resposta::Sim};
    janela.BotaoExcluir()->click();
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("AE0036"), QStringLiteral("AE0068")}));
    EXPECT_EQ(arquivos->rowCount(), 0);
    for (QPushButton *b :
         {janela.BotaoSalvar(), janela.BotaoExcluir(), janela.BotaoLocalizar(), janela.BotaoImprimir()})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO")), 0);

    TfrmArquivosEnviadosNolva vazia;
    EXPECT_FALSE(vazia.Carregar());
    EXPECT_EQ(vazia.Mensagem, QStringLiteral("0310"));
}

} // namespace
