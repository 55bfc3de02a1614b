// The search dialogs: the criterion each field table gives, and the combined search window
// finding employers and bonds in the database and handing back the confirmed row.
#include "BaseTeste.h"

#include "uLocalizar.h"
#include "unUtilitarios.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// Converts to std::string so that gtest prints readable text when a comparison fails.
std::string Texto(const QString &texto)
{
    return texto.toStdString();
}
std::string Texto(const QStringList &linhas)
{
    // A list is joined with newlines, so a mismatch shows one row per line.
    return linhas.join(QLatin1Char('\n')).toStdString();
}

using TPreenchimento = std::vector<std::pair<const char *, const char *>>; // edit name, text

// Types a text into an edit key by key, as the user would.
void Digitar(QLineEdit *edit, const QString &texto)
{
    for (const QChar c : texto) {
        // Each character goes in as a key press whose key code is its upper-case Unicode and whose
        // text is the character itself. The edit's input filtering then sees the same path as real
        // typing, which setText would bypass.
        QKeyEvent tecla(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &tecla);
    }
}

// Runs the action on the modal dialog as soon as it shows.
void QuandoAbrir(std::function<void(QDialog *)> acao)
{
    // The timer fires from inside the event loop of the modal dialog's exec. This is why the
    // helper must be called before the blocking call that opens the dialog. The action is captured
    // by value because this function returns long before the timer fires.
    QTimer::singleShot(20, [acao] {
        auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialogo) {
            // No modal dialog is up yet, so it tries again 20 ms later, and keeps trying until one
            // is active.
            QuandoAbrir(acao);
            return;
        }
        acao(dialogo);
    });
}

QLineEdit *Campo(QWidget *janela, const char *nome)
{
    // Finds an edit or button by object name anywhere under the window. It returns null when none
    // has that name.
    return janela->findChild<QLineEdit *>(QLatin1String(nome));
}

QPushButton *Botao(QWidget *janela, const char *nome)
{
    return janela->findChild<QPushButton *>(QLatin1String(nome));
}

// ------------------------------------------------------------------------------ criterion dialogs

enum class TDialogo { Empresa, Protocolo, Trabalhador };

// Maps the kind of dialog to its field table. The worker table takes no mode, so modo is ignored
// for it.
QVector<TCampoCriterio> Campos(TDialogo dialogo, int modo)
{
    switch (dialogo) {
    case TDialogo::Empresa:
        return CamposLocalizarEmpresa(modo);
    case TDialogo::Protocolo:
        return CamposLocalizarProtocolo(modo);
    case TDialogo::Trabalhador:
        break;
    }
    return CamposLocalizarTrabalhador();
}

// A criterion case: the dialog and mode, the fields typed in order, whether Ok or Cancel is
// clicked, and the expected criterion, which is "NAME-TEXT" or empty.
struct TCasoCriterio {
    TDialogo dialogo;
    int modo;
    TPreenchimento campos;
    bool confirmar;
    const char *criterio;
};

TEST(LocalizarCriterio, PrimeiroCampoPreenchidoNaOrdemDaTabela)
{
    // The criterion comes from the first non-blank field in table order, trimmed and upper-cased.
    // For example, "  joão da silva " gives "RAZAO-JOÃO DA SILVA". A field of spaces counts as
    // empty, so PIS wins in the fourth case. Cancel, or Ok with nothing typed, gives an empty
    // criterion.
    const TCasoCriterio casos[] = {
        {TDialogo::Empresa,
         1,
         {{"edtInscricao", "11222333000181"}, {"edtRazao", "acme"}, {"edtPIS", "12345678919"}},
         true,
         "INSCRICAO-11222333000181"},
        {TDialogo::Empresa, 1, {{"edtRazao", "acme ltda"}, {"edtPIS", "12345678919"}}, true, "RAZAO-ACME LTDA"},
        {TDialogo::Empresa, 1, {{"edtRazao", "  joão da silva "}}, true, "RAZAO-JOÃO DA SILVA"},
        {TDialogo::Empresa,
         1,
         {{"edtInscricao", ""}, {"edtRazao", "   "}, {"edtPIS", "12345678919"}},
         true,
         "PIS/PASEP-12345678919"},
        {TDialogo::Empresa, 0, {{"edtRazao", "padaria"}}, true, "RAZAO-PADARIA"},
        {TDialogo::Empresa, 1, {{"edtPIS", "12345678919"}}, false, ""},
        {TDialogo::Empresa, 0, {}, true, ""},
        {TDialogo::Protocolo,
         1,
         {{"edtProtocolo", "123"}, {"edtInscricao", "456"}, {"edtPIS", "789"}},
         true,
         "PROTOCOLO-123"},
        {TDialogo::Protocolo, 1, {{"edtInscricao", "456"}, {"edtPIS", "789"}}, true, "INSCRICAO-456"},
        {TDialogo::Protocolo, 1, {{"edtPIS", "789"}}, true, "PIS/PASEP-789"},
        {TDialogo::Protocolo, 0, {{"edtProtocolo", "123"}}, false, ""},
        {TDialogo::Trabalhador, 0, {{"edtPIS", "12345678919"}, {"edtNome", "maria"}}, true, "PIS/PASEP-12345678919"},
        {TDialogo::Trabalhador, 0, {{"edtNome", "maria"}}, true, "NOME-MARIA"},
        {TDialogo::Trabalhador, 0, {{"edtNome", "maria"}}, false, ""},
    };
    for (const TCasoCriterio &caso : casos) {
        SCOPED_TRACE(std::string("expected ") + caso.criterio);
        // A new dialog is built for each case, so no typed text carries over from the previous
        // one.
        TfrmCriterio dialogo(QStringLiteral("Localizar"), Campos(caso.dialogo, caso.modo));
        dialogo.show();
        for (const auto &[nome, texto] : caso.campos) {
            QLineEdit *edit = dialogo.Campo(QLatin1String(nome));
            ASSERT_NE(edit, nullptr) << nome;
            Digitar(edit, QString::fromUtf8(texto));
        }
        (caso.confirmar ? dialogo.BotaoOk() : dialogo.BotaoCancelar())->click();
        EXPECT_EQ(Texto(dialogo.Criterio()), caso.criterio);
    }
}

TEST(LocalizarCriterio, CamposOferecidosPorModo)
{
    struct TCaso {
        TDialogo dialogo;
        int modo;
        // Each entry pairs an edit's object name with its maxLength.
        QStringList campos; // name:maximum length, in order
    };
    const TCaso casos[] = {
        {TDialogo::Empresa, 0, {QStringLiteral("edtInscricao:14"), QStringLiteral("edtRazao:100")}},
        {TDialogo::Empresa,
         1,
         {QStringLiteral("edtInscricao:14"), QStringLiteral("edtRazao:100"), QStringLiteral("edtPIS:11")}},
        {TDialogo::Protocolo, 0, {QStringLiteral("edtProtocolo:60"), QStringLiteral("edtInscricao:14")}},
        {TDialogo::Protocolo,
         1,
         {QStringLiteral("edtProtocolo:60"), QStringLiteral("edtInscricao:14"), QStringLiteral("edtPIS:11")}},
        {TDialogo::Trabalhador, 0, {QStringLiteral("edtPIS:11"), QStringLiteral("edtNome:100")}},
    };
    for (const TCaso &caso : casos) {
        TfrmCriterio dialogo(QStringLiteral("Localizar"), Campos(caso.dialogo, caso.modo));
        QStringList campos;
        // findChildren returns the edits in the order they were created as children. The expected
        // lists are in table order, so this also checks that the fields come in the same order as
        // the table.
        const auto edits = dialogo.findChildren<QLineEdit *>();
        for (const QLineEdit *edit : edits)
            campos << edit->objectName() + QLatin1Char(':') + QString::number(edit->maxLength());
        EXPECT_EQ(Texto(campos), Texto(caso.campos))
            << "dialog " << static_cast<int>(caso.dialogo) << " mode " << caso.modo;
    }
}

TEST(LocalizarCriterio, NumerosSoDigitosENomesEmMaiusculas)
{
    // A single dialog serves every case, so each edit is cleared before typing.
    TfrmCriterio dialogo(QStringLiteral("Localizar"), CamposLocalizarEmpresa(1));
    dialogo.show();
    struct TCaso {
        const char *campo;
        const char *digitado;
        const char *mostrado;
    };
    // Typed text is filtered as it is entered. "11.222a333/0001-81" keeps only its 14 digits. A
    // 16-digit entry is cut at 14 and a 12-digit PIS at 11. Names are upper-cased, accents
    // included.
    const TCaso casos[] = {
        {"edtInscricao", "11.222a333/0001-81", "11222333000181"},
        {"edtInscricao", "1122233300018199", "11222333000181"}, // 14 at most
        {"edtPIS", "123456789190", "12345678919"},              // 11 at most
        {"edtRazao", "padaria são joão 2", "PADARIA SÃO JOÃO 2"},
    };
    for (const TCaso &caso : casos) {
        QLineEdit *edit = dialogo.Campo(QLatin1String(caso.campo));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        Digitar(edit, QString::fromUtf8(caso.digitado));
        EXPECT_EQ(Texto(edit->text()), caso.mostrado) << caso.campo << " " << caso.digitado;
    }
}

// The three functions run their modal dialog with its title and fields and return its criterion.
TEST(LocalizarCriterio, FuncoesMostramODialogoEDevolvemOCriterio)
{
    // abrir runs one of the modal functions and returns its criterion. botao is the object name of
    // the button that closes the dialog.
    struct TCaso {
        std::function<QString()> abrir;
        const char *titulo;
        TPreenchimento campos;
        const char *botao;
        const char *criterio;
    };
    const TCaso casos[] = {
        {[] { return DialogoLocalizarEmpresa(1); },
         "Localizar Empresa",
         {{"edtPIS", "12345678919"}},
         "btnOk",
         "PIS/PASEP-12345678919"},
        {[] { return DialogoLocalizarEmpresa(0); }, "Localizar Empresa", {{"edtRazao", "acme"}}, "btnCancelar", ""},
        {[] { return DialogoLocalizarProtocolo(0, QStringLiteral("Localizar Arquivo")); },
         "Localizar Arquivo",
         {{"edtInscricao", "11222333000181"}},
         "btnOk",
         "INSCRICAO-11222333000181"},
        {[] { return DialogoLocalizarTrabalhador(); },
         "Localizar Trabalhador",
         {{"edtNome", "ana"}},
         "btnOk",
         "NOME-ANA"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.titulo);
        QString titulo;
        bool preenchido = true;
        // The callback is scheduled before abrir(), because abrir blocks in the dialog's exec
        // until a button closes it. Fields are set with setText here, not key by key.
        QuandoAbrir([&](QDialog *dialogo) {
            titulo = dialogo->windowTitle();
            for (const auto &[nome, texto] : caso.campos) {
                QLineEdit *edit = Campo(dialogo, nome);
                // A missing field is recorded rather than asserted inside the callback, so the
                // dialog still gets its button click and the blocking call returns.
                preenchido = preenchido && edit;
                if (edit)
                    edit->setText(QString::fromUtf8(texto));
            }
            Botao(dialogo, caso.botao)->click();
        });
        EXPECT_EQ(Texto(caso.abrir()), caso.criterio);
        EXPECT_EQ(Texto(titulo), caso.titulo);
        EXPECT_TRUE(preenchido) << "a field of the case is missing";
    }
}

// ------------------------------------------------------------------------------ combined search

constexpr qint64 CnpjPadaria = 11222333000181;
// The inscriptions and the PIS used in the inserts below, which the searches look for.
constexpr qint64 CeiCentral = 101234567899;
constexpr qint64 CnpjResponsavel = 12345678000195;
constexpr qint64 PisJose = 12345678919;

class Localizar : public TBaseTeste
{
protected:
    // Three employers, with states 'E', 'A' and 'R', one employee, and two bonds of that employee
    // in the first two employers. Searches for "padaria" must return only the first two employers.
    void SetUp() override
    {
        TBaseTeste::SetUp();
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'PADARIA BOM PAO LTDA', 'E')")
                     .arg(CnpjPadaria));
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (2, %1, 'PADARIA CENTRAL', 'A')")
                     .arg(CeiCentral));
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'PADARIA DO RESPONSAVEL', 'R')")
                     .arg(CnpjResponsavel));
        Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'JOSÉ DA SILVA')")
                     .arg(PisJose));
        // Each bond row holds, in column order: inscription type, inscription, PIS, category and
        // admission date.
        for (const char *vinculo :
             {"1, 11222333000181, 12345678919, 1, '2020-03-01'", "2, 101234567899, 12345678919, 5, '2018-05-10'"})
            Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                    "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (%1)")
                         .arg(QLatin1String(vinculo)));
    }

    // The radio button is clicked first because switching the kind clears the result and changes
    // which fields exist. A failed ASSERT here returns only from this helper, not from the test.
    static void Pesquisar(TfrmLocalizar &janela, bool trabalhador, const char *campo, const char *texto)
    {
        (trabalhador ? janela.OpcaoTrabalhador() : janela.OpcaoEmpresa())->click();
        QLineEdit *edit = janela.Campo(QLatin1String(campo));
        ASSERT_NE(edit, nullptr) << campo;
        edit->setText(QString::fromUtf8(texto));
        janela.BotaoPesquisar()->click();
    }

    // Each row becomes its cells joined by "|", ready to compare with the expected strings.
    static QStringList Linhas(const QTableWidget *tabela)
    {
        QStringList linhas;
        for (int linha = 0; linha < tabela->rowCount(); ++linha) {
            QStringList celulas;
            for (int coluna = 0; coluna < tabela->columnCount(); ++coluna)
                celulas << tabela->item(linha, coluna)->text();
            linhas << celulas.join(QLatin1Char('|'));
        }
        return linhas;
    }
};

enum class TConfirmacao { Ok, DuploClique, Enter };

// Accepts the given row in one of the three ways a user can: select it and press Ok, double-click
// it, or select it and press Enter.
void Confirmar(TfrmLocalizar &janela, int linha, TConfirmacao modo)
{
    QTableWidget *tabela = janela.Resultado();
    switch (modo) {
    case TConfirmacao::Ok:
        tabela->selectRow(linha);
        janela.BotaoOk()->click();
        return;
    case TConfirmacao::DuploClique: {
        // The events go to the viewport at the centre of the row's first cell. The press also
        // selects the row before the double click confirms it.
        const QPoint ponto = tabela->visualItemRect(tabela->item(linha, 0)).center();
        for (const QEvent::Type tipo :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
            // The left button is held during the press and the double click, and no button is held
            // after the release.
            QMouseEvent evento(tipo, ponto, tabela->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                               tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tabela->viewport(), &evento);
        }
        return;
    }
    case TConfirmacao::Enter: {
        tabela->selectRow(linha);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(tabela, &enter);
        return;
    }
    }
}

struct TCasoLocalizar {
    bool trabalhador;
    const char *campo;
    const char *texto;
    QStringList linhas;
    int escolhida;
    TConfirmacao confirmacao;
    QString esperado; // "tipo tipoInscricao inscricao pis categoria admissao" of the choice
};

// Puts the choice on one line. A null Tipo shows as "-", so an empty choice reads "- 0 0 0 0
// 00/00/0000".
QString Descrever(const TLocalizacao &l)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(l.Tipo.isNull() ? QStringLiteral("-") : QString(l.Tipo))
        .arg(l.TipoInscricao)
        .arg(l.Inscricao)
        .arg(l.PIS)
        .arg(l.Categoria)
        .arg(TUtilitarios::DataParaTexto(l.DataAdmissao));
}

TEST_F(Localizar, EncontraEDevolveALinhaConfirmada)
{
    // Result rows are shown formatted: a CNPJ with its mask, a type-2 inscription as
    // "10.123.45678/99", and a bond with the worker's name, PIS, category, admission date and
    // employer.
    const QString padaria = QStringLiteral("11.222.333/0001-81|PADARIA BOM PAO LTDA");
    const QString central = QStringLiteral("10.123.45678/99|PADARIA CENTRAL");
    const QStringList bondsJose{
        QStringLiteral("JOSÉ DA SILVA|123.45678.91-9|01|01/03/2020|11.222.333/0001-81|PADARIA BOM PAO LTDA"),
        QStringLiteral("JOSÉ DA SILVA|123.45678.91-9|05|10/05/2018|10.123.45678/99|PADARIA CENTRAL")};
    // Choosing an employer returns no PIS, category or date, so those read 0 and 00/00/0000. A
    // worker search returns both of José's bonds. Row 1 returns the second bond: "T 2 101234567899
    // 12345678919 5 10/05/2018".
    const TCasoLocalizar casos[] = {
        {false,
         "edtInscricao",
         "11222333000181",
         {padaria},
         0,
         TConfirmacao::Ok,
         QStringLiteral("E 1 11222333000181 0 0 00/00/0000")},
        // the responsible party of the same name is left out
        {false,
         "edtRazao",
         "padaria",
         {padaria, central},
         1,
         TConfirmacao::DuploClique,
         QStringLiteral("E 2 101234567899 0 0 00/00/0000")},
        {true, "edtPIS", "12345678919", bondsJose, 1, TConfirmacao::Ok,
         QStringLiteral("T 2 101234567899 12345678919 5 10/05/2018")},
        {true, "edtNome", "silva", bondsJose, 0, TConfirmacao::Enter,
         QStringLiteral("T 1 11222333000181 12345678919 1 01/03/2020")},
        {true, "edtNome", "silva", bondsJose, 1, TConfirmacao::DuploClique,
         QStringLiteral("T 2 101234567899 12345678919 5 10/05/2018")},
    };
    for (const TCasoLocalizar &caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.texto);
        TfrmLocalizar janela;
        janela.show();
        Pesquisar(janela, caso.trabalhador, caso.campo, caso.texto);
        EXPECT_EQ(Texto(Linhas(janela.Resultado())), Texto(caso.linhas));
        // Ensures that the row the case chooses exists before Confirmar reaches for its item.
        ASSERT_LT(caso.escolhida, janela.Resultado()->rowCount());
        Confirmar(janela, caso.escolhida, caso.confirmacao);
        EXPECT_EQ(janela.result(), QDialog::Accepted);
        EXPECT_EQ(Texto(Descrever(janela.Localizacao())), Texto(caso.esperado));
        // A search that finds rows shows no message.
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
    }
}

TEST_F(Localizar, NadaEncontradoMostraFE0092)
{
    struct TCaso {
        bool trabalhador;
        const char *campo;
        const char *texto;
    };
    // Cases: the inscription and name of the 'R' employer, an inscription no one has, and a PIS
    // and a name with no employee. Each must find nothing.
    const TCaso casos[] = {
        {false, "edtInscricao", "12345678000195"}, // the responsible party only
        {false, "edtRazao", "responsavel"},        {false, "edtInscricao", "99"},
        {true, "edtPIS", "10000000016"},           {true, "edtNome", "pedro"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.texto);
        dialogos.mensagens.clear();
        TfrmLocalizar janela;
        janela.show();
        // A previous result goes away with the new search.
        Pesquisar(janela, false, "edtRazao", "padaria");
        ASSERT_EQ(janela.Resultado()->rowCount(), 2);
        Pesquisar(janela, caso.trabalhador, caso.campo, caso.texto);
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("FE0092 - ")))
            << dialogos.mensagens[0].texto.toStdString();
        EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoDialogo::Informacao);
        EXPECT_EQ(janela.Resultado()->rowCount(), 0);
        EXPECT_FALSE(janela.BotaoOk()->isEnabled());
        // Accepting directly with no rows leaves the window not accepted and with a null choice.
        janela.accept();
        EXPECT_NE(janela.result(), QDialog::Accepted);
        EXPECT_TRUE(janela.Localizacao().Tipo.isNull());
    }
}

TEST_F(Localizar, TrocarDeTipoLimpaOResultadoEPesquisaEmBrancoNadaFaz)
{
    TfrmLocalizar janela;
    janela.show();
    EXPECT_EQ(Texto(janela.windowTitle()), "Localizar Empresa/Trabalhador");
    Pesquisar(janela, true, "edtPIS", "12345678919");
    ASSERT_EQ(janela.Resultado()->rowCount(), 2);
    EXPECT_TRUE(janela.BotaoOk()->isEnabled());

    // Switching to employer clears the rows and leaves two columns, matching the employer rows'
    // inscription and name.
    janela.OpcaoEmpresa()->click();
    EXPECT_EQ(janela.Resultado()->rowCount(), 0);
    EXPECT_EQ(janela.Resultado()->columnCount(), 2);
    EXPECT_FALSE(janela.BotaoOk()->isEnabled());

    // A name of blanks searches nothing and, unlike a search with no match, shows no message.
    janela.Campo(QStringLiteral("edtRazao"))->setText(QStringLiteral("   "));
    janela.BotaoPesquisar()->click();
    EXPECT_EQ(janela.Resultado()->rowCount(), 0);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_F(Localizar, JanelaModalDevolveAEscolhaOuNadaAoCancelar)
{
    struct TCaso {
        const char *botao;
        QString esperado;
    };
    const TCaso casos[] = {
        {"btnOk", QStringLiteral("T 1 11222333000181 12345678919 1 01/03/2020")},
        {"btnCancelar", QStringLiteral("- 0 0 0 0 00/00/0000")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.botao);
        // If the active modal is not the search window, it is rejected so that the blocking call
        // returns and the comparison below fails.
        QuandoAbrir([&caso](QDialog *dialogo) {
            auto *janela = qobject_cast<TfrmLocalizar *>(dialogo);
            if (!janela) {
                dialogo->reject();
                return;
            }
            // "josé" matches José, whose first row is the bond in the first employer. Ok returns
            // that bond, and Cancel returns an empty choice.
            Pesquisar(*janela, true, "edtNome", "josé");
            Botao(janela, caso.botao)->click();
        });
        EXPECT_EQ(Texto(Descrever(DialogoLocalizar())), Texto(caso.esperado));
    }
}

} // namespace
