// Coded messages and the database-backed helpers of the toolbox.
#include "BaseTeste.h"

#include "unExcecoes.h"
#include "unListaSelecao.h"
#include "unPastas.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using U = TUtilitarios;

class MensagensEListas : public TBaseTeste {
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM IN (62, 92, 9900)"));
        Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (62, 'Texto da mensagem 62')"));
        Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (92, 'Registro não encontrado.')"));
        Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9900, 'Arquivo & gravado em &.')"));
    }
    TDialogosGravados::TMensagem Ultima() const { return dialogos.mensagens.last(); }
};

TEST_F(MensagensEListas, CodigoComPrefixoMostraOCodigoEOTexto)
{
    U::MostrarMensagem(QStringLiteral("FE0062"), TTipoDialogo::Aviso);
    EXPECT_EQ(Ultima().texto, QStringLiteral("FE0062 - Texto da mensagem 62"));
    EXPECT_EQ(Ultima().tipo, TTipoDialogo::Aviso);
    U::MostrarMensagem(QStringLiteral("0062"), TTipoDialogo::Informacao);
    EXPECT_EQ(Ultima().texto, QStringLiteral("Texto da mensagem 62"));
}

TEST_F(MensagensEListas, CodigoSemTextoViraErro)
{
    Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9999"));
    U::MostrarMensagem(QStringLiteral("KD9999"), TTipoDialogo::Informacao);
    EXPECT_EQ(Ultima().texto, QStringLiteral("Mensagem não encontrada - KD9999"));
    EXPECT_EQ(Ultima().tipo, TTipoDialogo::Erro);
    EXPECT_THROW(U::MostrarMensagem(QStringLiteral("  "), TTipoDialogo::Aviso), ENegocio);
}

TEST_F(MensagensEListas, ParametroSubstituiSoOPrimeiroEComercial)
{
    U::MostrarMensagem(QStringLiteral("9900"), TTipoDialogo::Informacao, 0, QStringLiteral("GuiaTORV.KD"));
    EXPECT_EQ(Ultima().texto, QStringLiteral("Arquivo GuiaTORV.KD gravado em &."));
}

TEST_F(MensagensEListas, BotoesERespostaDaConfirmacao)
{
    dialogos.respostas << Resposta::Nao;
    EXPECT_EQ(U::MostrarMensagem(QStringLiteral("000062"), TTipoDialogo::Confirmacao, 0, QString(), 1, Botao::SimNao), Resposta::Nao);
    EXPECT_EQ(Ultima().botoes, Botao::SimNao);
    EXPECT_EQ(Ultima().botaoPadrao, 1);
    EXPECT_EQ(U::MostrarMensagem(QStringLiteral("000062"), TTipoDialogo::Confirmacao, 0, QString(), 0, Botao::SimNao), Resposta::Sim);
}

TEST(Dialogos, BotaoPadraoPelaPosicaoNaLista)
{
    const struct {
        int botaoPadrao;
        int botoes;
        int resposta;
    } casos[] = {
        {0, Botao::SimNao, Resposta::Sim},
        {1, Botao::SimNao, Resposta::Nao},
        {3, Botao::SimNaoCancelar, Resposta::Cancelar}, // Cancel as the safe default
        {2, Botao::Ok, Resposta::Ok},
        {0, Botao::Ok, Resposta::Ok},                   // the default asked is not among the buttons
        {3, Botao::SimNao, Resposta::Sim},
        {-1, Botao::SimNaoCancelar, Resposta::Sim},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RespostaPadrao(c.botaoPadrao, c.botoes), c.resposta) << c.botaoPadrao << " " << c.botoes;
}

TEST_F(MensagensEListas, ResultadoDeOperacao)
{
    for (int codigo : {78, 1, 68}) {
        Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(codigo));
        Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (%1, 'R%1')").arg(codigo));
    }
    U::MostrarMensagemOperacao(QStringLiteral("SS"), 0);
    U::MostrarMensagemOperacao(QStringLiteral("SS"), 1);
    U::MostrarMensagemOperacao(QStringLiteral("SS"), 2);
    U::MostrarMensagemOperacao(QStringLiteral("SS"), 3);
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("SS0078 - R78"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("SS0001 - R1"));
    EXPECT_EQ(dialogos.mensagens[2].texto, QStringLiteral("SS0068 - R68"));
}

TEST_F(MensagensEListas, PreencherComboOrdenaEAcrescentaLinhas)
{
    Executar(QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('0.9', '2000-01-01')"));
    TListaMemoria lista;
    U::PreencherCombo(lista, QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA"), true, true);
    ASSERT_GE(lista.Quantidade(), 4);
    EXPECT_EQ(lista.Textos()[0], QStringLiteral("Todos"));
    EXPECT_EQ(lista.Textos()[1], QString());
    EXPECT_EQ(lista.Textos()[2], QStringLiteral("0.9"));
    EXPECT_EQ(lista.Selecionado(), -1);

    TListaMemoria uma;
    U::PreencherCombo(uma, QStringLiteral("SELECT CO_VERSAO_SISTEMA, 7 FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '0.9'"), false, true);
    EXPECT_EQ(uma.Textos(), QStringList{QStringLiteral("0.9")});
    EXPECT_EQ(uma.Etiquetas(), QVector<qint64>{7});
    EXPECT_EQ(uma.Selecionado(), 0);
}

TEST_F(MensagensEListas, VersaoDoSistemaEDataDoServidor)
{
    Executar(QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('9.9.9', '2099-12-31')"));
    EXPECT_EQ(U::VersaoSistema(false), QStringLiteral("9.9.9 "));
    EXPECT_EQ(U::VersaoSistema(true), QStringLiteral("9.9.9  - 31/12/2099"));
    const TDateTime servidor = U::DataHoraServidor(true);
    EXPECT_LT(qAbs(servidor - Datas::Agora()), 1.0 / 24);
    EXPECT_EQ(U::DataHoraServidor(false), Datas::SoData(servidor));
    const QString id = U::GerarIdentificacaoArquivo(QStringLiteral("AB"));
    EXPECT_EQ(id.size(), 30);
    EXPECT_TRUE(id.endsWith(QStringLiteral("0000000000131")));
}

TEST_F(MensagensEListas, LocalizarNoResultado)
{
    Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, 191, 'ALFA LTDA', 'E')"));
    Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'BETA SA', 'E')"));
    TResultadoPtr r = Banco().OpenQuery(QStringLiteral("SELECT NU_INSCRICAO, NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA ORDER BY NO_RAZAO_SOCIAL"));
    EXPECT_TRUE(U::LocalizarNoDataSet(*r, QStringLiteral("LO"), QStringLiteral("INSCRICAO-00011222333000181")));
    EXPECT_EQ(r->Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), QStringLiteral("BETA SA"));
    EXPECT_TRUE(U::LocalizarNoDataSet(*r, QStringLiteral("LO"), QStringLiteral("RAZAO-alfa")));
    EXPECT_EQ(r->Posicao(), 0);
    r->IrPara(1);
    EXPECT_FALSE(U::LocalizarNoDataSet(*r, QStringLiteral("LO"), QStringLiteral("RAZAO-GAMA")));
    EXPECT_EQ(r->Posicao(), 1) << "a failed search goes back to the row it was on";
    EXPECT_EQ(Ultima().texto, QStringLiteral("LO0092 - Registro não encontrado."));
    EXPECT_THROW(U::LocalizarNoDataSet(*r, QStringLiteral("LO"), QStringLiteral("CEP-01000")), ENegocio);
}

TEST(PastasRegistro, ChaveAusenteOuPastaInexistenteDaAPastaDoPrograma)
{
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("ZAZ.conf"));
    const QString programa = Pastas::Programa();
    EXPECT_EQ(U::LerPastasRegistro(QStringLiteral("Ambiente\\"), {QStringLiteral("Caminho")}, conf), QStringList{programa});
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[Ambiente]\nCaminho=%1\nOutro=/nao/existe\n").arg(dir.path()).toUtf8());
    f.close();
    EXPECT_EQ(U::LerPastasRegistro(QStringLiteral("Ambiente\\"), {QStringLiteral("Caminho"), QStringLiteral("Outro")}, conf),
              (QStringList{dir.path(), programa}));
}

TEST(PastasRegistro, ApagarArquivosDaPastaMantemSubpastas)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    for (const char *nome : {"a.txt", "b.zip", "sub/c.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    U::ApagarArquivosPasta(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sub/c.txt"))));
}

} // namespace
