// The processed-guide resend window: its fields and their masks, the focus moving on as fields
// are completed, "&Incluir" listing a guide or sending the user to the refused field, "&Salvar"
// writing the sealed request or leaving nothing, and the main window's command.
#include "../files/ApoioReenvio.h"
#include "../files/ApoioSelagem.h"

#include "ApoioModal.h"
#include "uPrincipal.h"
#include "uReenvioGuias.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

using namespace ApoioReenvio;
using U = TUtilitarios;

namespace
{

// Types the text into the widget key by key, as the user would.
void Digitar(QWidget *campo, const QString &texto)
{
    // Focus is given first, as a user's typing would have it, but every key is then sent straight
    // to this widget, so the rest of the text still lands here even if the widget moves the focus
    // on partway through.
    campo->setFocus(Qt::OtherFocusReason);
    for (const QChar c : texto) {
        // The key code is 0 and the character is carried only as text, so the widget reads letters
        // and punctuation exactly as typed, and its mask or validator decides key by key what to
        // keep.
        QKeyEvent pressionada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(campo, &pressionada);
    }
}

// Reads every column, hidden ones included, and yields an empty string for a cell with no item, so
// a whole row can be compared as one list.
QStringList Linha(const QTableWidget *grade, int linha)
{
    QStringList celulas;
    for (int c = 0; c < grade->columnCount(); ++c)
        celulas << (grade->item(linha, c) ? grade->item(linha, c)->text() : QString());
    return celulas;
}

// Each test gets a new resend window that is shown and activated, so focus checks against
// QApplication::focusWidget see this window's widgets.
class JanelaReenvio : public TTesteReenvio
{
protected:
    void SetUp() override
    {
        TTesteReenvio::SetUp();
        janela = std::make_unique<TfrmReenvioGuias>();
        janela->show();
        janela->activateWindow();
        // Lets the show and activation take effect before the first check reads the focus.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's own TearDown runs.
        janela.reset();
        TTesteReenvio::TearDown();
    }

    // Looks the button up by object name and gives null when there is no such button; callers
    // click the result directly.
    QPushButton *Botao(const char *nome) const { return janela->findChild<QPushButton *>(QLatin1String(nome)); }
    // Fills the fields with a guide, as typed over what they held.
    void Preencher(int tipo, const QString &inscricao, const QString &data, const QString &codigo)
    {
        // Type 1 selects index 0 ("1 - CNPJ") and type 2 selects index 1 ("2 - CEI"); type 0 gives
        // -1, which leaves no type selected, as the "sem tipo" case needs.
        janela->TipoInscricao()->setCurrentIndex(tipo - 1);
        // Every line edit is emptied so that the new digits do not add to what the last guide
        // left. Per the first test, choosing a type also clears the inscription.
        for (QLineEdit *campo : janela->findChildren<QLineEdit *>())
            campo->clear();
        Digitar(janela->Inscricao(), inscricao);
        Digitar(janela->DataPagamento(), data);
        // CamposDaLinha splits the typeable line of the barcode into one piece per field, and each
        // piece is typed into its field in order.
        const TGuiaReenvio::TCampos campos = TGuiaReenvio::CamposDaLinha(ApoioReenvio::Linha(codigo));
        for (int i = 0; i < TGuiaReenvio::QuantidadeCampos; ++i)
            Digitar(janela->CampoLinha(i), campos[i]);
    }
    void Incluir(int tipo, const QString &inscricao, const QString &data, const QString &codigo)
    {
        Preencher(tipo, inscricao, data, codigo);
        // Only clicks; the outcome is left for the caller to read from the dialogs, the grid and
        // the focus.
        Botao("btnIncluir")->click();
    }

    std::unique_ptr<TfrmReenvioGuias> janela;
};

TEST_F(JanelaReenvio, CamposGradeEBotoes)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Geração de Reenvio de Guias Processadas na NOLVA"));
    const QTableWidget *grade = janela->Grade();
    QStringList titulos;
    // Only the three visible headers are compared. The type column and the full-barcode column are
    // hidden, yet they still hold cells, as the inclusion test's five-cell row shows.
    for (int c = 0; c < 3; ++c)
        titulos << grade->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{"Inscrição", "Data de Pagamento", "Código de Barras"}));
    EXPECT_TRUE(grade->isColumnHidden(TfrmReenvioGuias::ColunaTipoInscricao));
    EXPECT_TRUE(grade->isColumnHidden(TfrmReenvioGuias::ColunaCodigoBarras));
    EXPECT_TRUE(Botao("btnIncluir")->isDefault());
    EXPECT_EQ(Botao("btnSalvar")->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(Botao("btnFechar")->text(), QStringLiteral("&Fechar"));
    // Nothing is chosen when the window opens.
    EXPECT_EQ(janela->TipoInscricao()->currentIndex(), -1);
    EXPECT_EQ(janela->TipoInscricao()->itemText(0), QStringLiteral("1 - CNPJ"));
    EXPECT_EQ(janela->TipoInscricao()->itemText(1), QStringLiteral("2 - CEI"));

    // Each type its mask; a number typed under one is cleared when the type changes.
    janela->TipoInscricao()->setCurrentIndex(0);
    // CnpjA is typed as bare digits and is shown with the CNPJ mask's dots, slash and dash.
    Digitar(janela->Inscricao(), QString::number(CnpjA));
    EXPECT_EQ(janela->Inscricao()->text(), QStringLiteral("11.222.333/0001-81"));
    janela->TipoInscricao()->setCurrentIndex(1);
    // Only the digits are compared, because the emptied field may still show the mask's
    // punctuation.
    EXPECT_EQ(U::ExtrairDigitos(janela->Inscricao()->text()), QString());
    Digitar(janela->Inscricao(), QStringLiteral("1012345678991"));
    // Under the CEI type the digits are shown unmasked, equal to CeiA as a plain number.
    EXPECT_EQ(janela->Inscricao()->text(), QString::number(CeiA));

    // The date keeps four-digit years; the line's fields take digits only, up to their width.
    Digitar(janela->DataPagamento(), QStringLiteral("15072024"));
    EXPECT_EQ(janela->DataPagamento()->text(), QStringLiteral("15/07/2024"));
    Digitar(janela->CampoLinha(0), QStringLiteral("12a3.4-5678901234"));
    // The letter, the dot and the dash are dropped. Of the 14 digits that are left, the field
    // keeps the first 11, "12345678901", and refuses "234".
    EXPECT_EQ(janela->CampoLinha(0)->text(), QStringLiteral("12345678901"));
    Digitar(janela->CampoLinha(1), QStringLiteral("x98"));
    // The 'x' is dropped and the '9' fills this one-digit field, so the '8' is refused.
    EXPECT_EQ(janela->CampoLinha(1)->text(), QStringLiteral("9"));
}

TEST_F(JanelaReenvio, FocoSegueQuandoOCampoSeCompleta)
{
    janela->TipoInscricao()->setCurrentIndex(0);
    Digitar(janela->Inscricao(), QStringLiteral("1122233300018"));
    // 13 digits do not yet fill the masked CNPJ; the fourteenth, below, completes it.
    EXPECT_EQ(QApplication::focusWidget(), janela->Inscricao()) << "not complete yet";
    Digitar(janela->Inscricao(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), janela->DataPagamento());
    // A complete text that is no date keeps the focus.
    Digitar(janela->DataPagamento(), QStringLiteral("31022024"));
    // 31/02/2024 fills the mask but is not a valid day, so the focus does not move.
    EXPECT_EQ(QApplication::focusWidget(), janela->DataPagamento());
    janela->DataPagamento()->clear();
    Digitar(janela->DataPagamento(), QStringLiteral("29022024"));
    // 2024 is a leap year, so 29/02/2024 is a valid date and the focus moves to the line's first
    // field.
    EXPECT_EQ(QApplication::focusWidget(), janela->CampoLinha(0));
    Digitar(janela->CampoLinha(0), QStringLiteral("1234567890"));
    // Ten digits of an eleven-digit field leave the focus here; the eleventh moves it on.
    EXPECT_EQ(QApplication::focusWidget(), janela->CampoLinha(0));
    Digitar(janela->CampoLinha(0), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), janela->CampoLinha(1));
    Digitar(janela->CampoLinha(1), QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), janela->CampoLinha(2));
}

TEST_F(JanelaReenvio, IncluirListaAGuiaOuLevaAoCampoRecusado)
{
    Incluir(1, QString::number(CnpjA), QStringLiteral("15072024"), CodigoA);
    // The message codes are joined into the failure text, so an unexpected refusal shows which
    // codes were raised.
    ASSERT_TRUE(dialogos.Codigos().isEmpty()) << dialogos.Codigos().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(janela->Grade()->rowCount(), 1);
    // The expected guide is built from the same data, to obtain the typeable line that the grid
    // should show.
    const TGuiaReenvio listada = Guia(1, QString::number(CnpjA), PagamentoA, CodigoA);
    // The cells are the masked CNPJ, the date, the typeable line, then the hidden type "1" and the
    // full barcode.
    EXPECT_EQ(Linha(janela->Grade(), 0),
              (QStringList{"11.222.333/0001-81", "15/07/2024", listada.LinhaDigitavel(), "1", CodigoA}));
    // The fields are ready for the next guide.
    EXPECT_EQ(janela->TipoInscricao()->currentIndex(), -1);
    // Only the digits are checked, because the emptied date field may keep its mask's slashes.
    EXPECT_EQ(U::ExtrairDigitos(janela->DataPagamento()->text()), QString());
    EXPECT_TRUE(janela->CampoLinha(7)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), janela->TipoInscricao());

    struct TCaso {
        const char *nome;
        int tipo;
        QString inscricao, data, codigo;
        const char *mensagem;
        // The expected focus is given as a function, so the widget is read only after the click.
        std::function<QWidget *()> foco;
    };
    const std::vector<TCaso> casos = {
        {"sem inscrição", 2, QString(), QStringLiteral("20082024"), CodigoB, "SP0240",
         [this] { return janela->Inscricao(); }},
        {"sem tipo", 0, QString::number(CnpjB), QStringLiteral("20082024"), CodigoB, "SP0239",
         [this] { return janela->TipoInscricao(); }},
        {"CEI inválido", 2, QStringLiteral("101234567898"), QStringLiteral("20082024"), CodigoB, "SP0018",
         [this] { return janela->Inscricao(); }},
        {"sem data", 2, QString::number(CeiA), QString(), CodigoB, "SP0063",
         [this] { return janela->DataPagamento(); }},
        {"a mesma linha", 2, QString::number(CeiA), QStringLiteral("20082024"), CodigoA, "SP0471",
         [this] { return janela->CampoLinha(0); }},
    };
    // Each case is refused with one message code, keeps the grid at the one guide already listed,
    // and sends the focus to the refused field.
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.mensagens.clear();
        Incluir(caso.tipo, caso.inscricao, caso.data, caso.codigo);
        EXPECT_EQ(dialogos.Codigos(), QStringList{QLatin1String(caso.mensagem)});
        EXPECT_EQ(QApplication::focusWidget(), caso.foco());
        EXPECT_EQ(janela->Grade()->rowCount(), 1);
        // Moving the focus away makes the next case's focus check fail if the window does not move
        // the focus itself.
        Botao("btnFechar")->setFocus();
    }
    // The fourth check digit wrong, the other three right.
    dialogos.mensagens.clear();
    Preencher(2, QString::number(CeiA), QStringLiteral("20082024"), CodigoB);
    // The field's value is raised by one and wrapped by % 10, so 9 becomes 0 and the digit always
    // changes. setText does not type key by key, so the focus is left where it was.
    janela->CampoLinha(7)->setText(QString::number((janela->CampoLinha(7)->text().toInt() + 1) % 10));
    Botao("btnIncluir")->click();
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("SP0242")});
    // This refusal sends the user to the line's first field, not to the field that was changed.
    EXPECT_EQ(QApplication::focusWidget(), janela->CampoLinha(0));
}

TEST_F(JanelaReenvio, SalvarGravaOArquivoSeladoEEsvaziaALista)
{
    Incluir(1, QString::number(CnpjA), QStringLiteral("15072024"), CodigoA);
    Incluir(2, QString::number(CeiA), QStringLiteral("20082024"), CodigoB);
    ASSERT_EQ(janela->Grade()->rowCount(), 2);
    // The save dialog answers with this path.
    dialogos.arquivoSalvar = DestinoReenvio();

    Botao("btnSalvar")->click();
    // Two messages appear in this order; the second one carries the success text checked below.
    EXPECT_EQ(dialogos.Codigos(), (QStringList{"SP0243", "SP0485"}));
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_TRUE(dialogos.mensagens[1].texto.contains(QStringLiteral("Arquivo de Reenvio gerado com sucesso")))
        << dialogos.mensagens[1].texto.toStdString();
    ASSERT_EQ(dialogos.arquivosPedidos.size(), 1);
    // The file request is recorded as '|'-separated fields: 1 is the folder, 2 the proposed name
    // and 3 the filter. value() gives an empty string for a missing field, so a short record fails
    // the comparison instead of reading past the end.
    const QStringList pedido = dialogos.arquivosPedidos[0].split(QLatin1Char('|'));
    // Both paths are made absolute, so a relative or differently written folder still compares
    // equal.
    EXPECT_EQ(QDir(pedido.value(1)).absolutePath(),
              QDir(Pasta()).absoluteFilePath(QStringLiteral("Arquivos/Solicitacao de Reenvio")));
    EXPECT_EQ(pedido.value(2), QStringLiteral("GuiaTORV.KDF"));
    EXPECT_EQ(pedido.value(3), QStringLiteral("Arquivo de Solicitação de Reenvio (*.KDF)"));

    // After a save the list is emptied, but the window stays open with Save enabled for another
    // request.
    EXPECT_EQ(janela->Grade()->rowCount(), 0);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(Botao("btnSalvar")->isEnabled());
    // The sealed file is read back with the window's identifier and the request's component name.
    const QStringList linhas =
        LinhasSeladas(DestinoReenvio(), janela->Identificador(), TSolicitacaoReenvio::NomeComponente());
    // Of the four lines, 1 and 2 hold the guides in the order they were listed, each with its
    // 44-digit barcode starting at column 24.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[1].mid(24, 44), CodigoA);
    EXPECT_EQ(linhas[2].mid(24, 44), CodigoB);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA")), 2);
}

TEST_F(JanelaReenvio, SalvarRecusadoNaoGravaNadaEMantemALista)
{
    // Lives for the whole loop, because each case installs the sealing by pointer.
    TSelagemQueFalha selagemQueFalha;
    struct TCaso {
        const char *nome;
        bool listar;
        QString arquivo; // what the save dialog answers
        TSelagem *selagem;
        QStringList mensagens;
        int arquivosPedidos;
    };
    const std::vector<TCaso> casos = {
        {"nada listado", false, DestinoReenvio(), &TSelagemEnvelope::Padrao(), {"SP0088"}, 0},
        {"o usuário cancela", true, QString(), &TSelagemEnvelope::Padrao(), {}, 1},
        {"a selagem falha", true, DestinoReenvio(), &selagemQueFalha, {"SP0491"}, 1},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new window for each case, so the grid starts empty.
        janela = std::make_unique<TfrmReenvioGuias>();
        janela->show();
        if (caso.listar)
            Incluir(1, QString::number(CnpjA), QStringLiteral("15072024"), CodigoA);
        dialogos.mensagens.clear();
        dialogos.arquivosPedidos.clear();
        // An empty answer from the save dialog is how the "o usuário cancela" case declines the
        // save.
        dialogos.arquivoSalvar = caso.arquivo;
        InstalarSelagem(caso.selagem);
        Botao("btnSalvar")->click();
        EXPECT_EQ(dialogos.Codigos(), caso.mensagens);
        // With nothing listed, Save stops with SP0088 before it asks for a file; the other two
        // cases ask once.
        EXPECT_EQ(dialogos.arquivosPedidos.size(), caso.arquivosPedidos);
        EXPECT_EQ(janela->Grade()->rowCount(), caso.listar ? 1 : 0);
        EXPECT_TRUE(Botao("btnSalvar")->isEnabled());
        // In every case no row is registered and no file is written.
        EXPECT_EQ(LinhasDoRegistro(), 0);
        EXPECT_TRUE(ArquivosDaSaida().isEmpty());
        // The default sealing is put back, so the failing one does not reach the next case.
        InstalarSelagem(&TSelagemEnvelope::Padrao());
    }
}

TEST_F(JanelaReenvio, ComandoDaJanelaPrincipalAbreAJanela)
{
    // The fixture's window is closed, so only the main window and the one its command opens are
    // present.
    janela.reset();
    TfrmPrincipal principal;
    principal.show();
    QAction *acao = principal.findChild<QAction *>(QStringLiteral("acaoReenvioGuias"));
    ASSERT_NE(acao, nullptr);
    EXPECT_TRUE(acao->isEnabled());
    // The action is also reached by its menu path under Ferramentas and Gerar.
    EXPECT_EQ(principal.Acao({QStringLiteral("&Ferramentas"), QStringLiteral("&Gerar"),
                              QStringLiteral("Solicitação de Reenvio de Guias &Processadas na NOLVA")}),
              acao);
    QString titulo;
    // Runs when a TfrmReenvioGuias opens modally. It takes the title and then rejects the window,
    // which ends the modal and lets trigger() return.
    QuandoModal<TfrmReenvioGuias>([&titulo](TfrmReenvioGuias *aberta) {
        titulo = aberta->windowTitle();
        aberta->reject();
    });
    acao->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Geração de Reenvio de Guias Processadas na NOLVA"));
}

} // namespace
