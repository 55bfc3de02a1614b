// The start sequence on real windows: which window an empty or a filled register opens.
#include "BaseTeste.h"

#include "uEntrada.h"
#include "uJanelasIniciais.h"
#include "uPrincipal.h"
#include "unPastas.h"
#include "unSistema.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace {

// Closes whichever top-level window the start sequence shows, remembering its class and caption.
class TObservadorJanelas : public QObject {
public:
    QStringList vistas;
    void Vigiar()
    {
        QTimer::singleShot(50, this, [this] {
            QWidget *janela = QApplication::activeModalWidget();
            if (!janela) {
                const auto todas = QApplication::topLevelWidgets();
                for (QWidget *w : todas)
                    if (w->isVisible() && (qobject_cast<TfrmPrincipal *>(w) || qobject_cast<TfrmEntrada *>(w)))
                        janela = w;
            }
            if (!janela) {
                Vigiar();
                return;
            }
            vistas << QString::fromLatin1(janela->metaObject()->className()) + QLatin1Char('|') + janela->windowTitle();
            janela->close();
        });
    }
};

class Inicio : public TBaseTeste {
protected:
    QStringList Iniciar()
    {
        Sistema::FecharBaseDados();
        TObservadorJanelas observador;
        observador.Vigiar();
        TJanelasIniciaisQt janelas;
        Sistema::IniciarSistema(janelas);
        return observador.vistas;
    }
};

TEST_F(Inicio, RegistroVazioAbreAJanelaDePrimeiraExecucao)
{
    EXPECT_EQ(Iniciar(), QStringList{QStringLiteral("TfrmEntrada|TORV Eletrônica")});
    for (const QString &pasta : Pastas::PastasTrabalho())
        EXPECT_TRUE(QDir(Pastas::Caminho(pasta)).exists()) << pasta.toStdString();
}

TEST_F(Inicio, RegistroComEmpresaAbreAJanelaPrincipal)
{
    Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
                            "VALUES (1, 11222333000181, 'EMPRESA TESTE', 'E')"));
    EXPECT_EQ(Iniciar(), QStringList{QStringLiteral("TfrmPrincipal|TORV Eletrônica")});
}

TEST_F(Inicio, JanelaDeEntradaMostraOsTextosEAsOpcoes)
{
    TfrmEntrada entrada;
    entrada.show();
    EXPECT_TRUE(entrada.OpcaoImportar()->isChecked());
    EXPECT_EQ(entrada.OpcaoResponsavel()->text(), QStringLiteral("Cadastrar Responsável"));
    EXPECT_EQ(entrada.OpcaoRestaurar()->text(), QStringLiteral("Restaurar Backup"));
    EXPECT_FALSE(entrada.BotaoVoltar()->isVisible());
    EXPECT_EQ(entrada.height(), TfrmEntrada::AlturaNormal);
    QStringList textos;
    const auto rotulos = entrada.findChildren<QLabel *>();
    for (const QLabel *l : rotulos)
        textos << l->text();
    EXPECT_TRUE(textos.join(QLatin1Char(' ')).contains(QStringLiteral("Esta é a primeira vez que o sistema está sendo executado.")));
    EXPECT_EQ(entrada.BotaoAvancar()->text(), QStringLiteral("&Avançar"));
}

TEST_F(Inicio, JanelaPrincipalTemMenusEVersao)
{
    TfrmPrincipal principal;
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("TORV Eletrônica"));
    EXPECT_TRUE(principal.Versao().startsWith(QStringLiteral("1.0.0 ")));
    EXPECT_NE(principal.Acao({QStringLiteral("&Arquivo"), QStringLiteral("&Sair")}), nullptr);
    EXPECT_NE(principal.Acao({QStringLiteral("&Ferramentas"), QStringLiteral("&Carga"), QStringLiteral("&Índices do FGTS")}), nullptr);
    EXPECT_EQ(principal.Abas()->count(), 2);
}

} // namespace
