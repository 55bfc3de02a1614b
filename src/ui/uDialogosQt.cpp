/*
 * The coded-message dialogs and active-window queries, implemented on Qt widgets. Every public
 * method wraps its widget work in NaThreadDaTela, which runs the work directly on the
 * user-interface thread. From any other thread it queues the work there with a blocking connection
 * and rethrows in the caller any exception it raised. MostrarCaixa builds a message box from the
 * button bits through kBotoes and maps the clicked button back to a response code.
 */
#include "uDialogosQt.h"

#include "uPrincipal.h"
#include "unArvore.h"

#include "unSistema.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <exception>
#include <type_traits>

namespace {

// Any tipo outside the four listed cases falls through to no icon.
QMessageBox::Icon Icone(TTipoDialogo tipo)
{
    switch (tipo) {
    case TTipoDialogo::Aviso: return QMessageBox::Warning;
    case TTipoDialogo::Erro: return QMessageBox::Critical;
    case TTipoDialogo::Informacao: return QMessageBox::Information;
    case TTipoDialogo::Confirmacao: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct TBotao {
    int bit;
    QMessageBox::StandardButton padrao;
    const char *texto;
};

// Buttons are added to the box in table order. Each bit set in botoes selects one row, and that
// row's text replaces Qt's standard label.
const TBotao kBotoes[] = {
    {Botao::Sim, QMessageBox::Yes, "&Sim"},
    {Botao::Nao, QMessageBox::No, "&Não"},
    {Botao::Ok, QMessageBox::Ok, "OK"},
    {Botao::Cancelar, QMessageBox::Cancel, "Cancelar"},
};

// Runs the work and hands back its exception instead of letting it leave an event handler.
template <typename Trabalho> std::exception_ptr Capturar(Trabalho &&trabalho)
{
    try {
        trabalho();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Widgets belong to the user-interface thread. A job on a worker thread asks there and waits for
// the answer (the user-interface thread must be running its event loop, as it does under the
// modal progress window); what the work raises is raised again in the caller.
template <typename Trabalho> auto NaThreadDaTela(Trabalho trabalho) -> decltype(trabalho())
{
    QCoreApplication *aplicacao = QCoreApplication::instance();
    // With no application object, or when already on its thread, the work runs inline; queuing to
    // the same thread with a blocking connection would deadlock.
    if (!aplicacao || QThread::currentThread() == aplicacao->thread())
        return trabalho();
    using TValor = decltype(trabalho());
    std::exception_ptr falha;
    if constexpr (std::is_void_v<TValor>) {
        QMetaObject::invokeMethod(
            aplicacao, [&] { falha = Capturar(trabalho); }, Qt::BlockingQueuedConnection);
        if (falha)
            std::rethrow_exception(falha);
    } else {
        // Value-initialised, so the result type needs a default constructor; it is overwritten
        // only when the work returns normally.
        TValor valor{};
        // The lambdas capture by reference, which holds because BlockingQueuedConnection keeps
        // this frame alive until the user-interface thread has run them.
        QMetaObject::invokeMethod(
            aplicacao, [&] { falha = Capturar([&] { valor = trabalho(); }); }, Qt::BlockingQueuedConnection);
        if (falha)
            std::rethrow_exception(falha);
        return valor;
    }
}

int MostrarCaixa(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes)
{
    QMessageBox caixa(Icone(tipo), QString::fromUtf8(TituloSistema), texto, QMessageBox::NoButton,
                      QApplication::activeWindow());
    // Maps each added button to its response code, which is looked up after exec() from the button
    // that was clicked.
    QHash<QAbstractButton *, int> respostas;
    for (const TBotao &b : kBotoes) {
        if (!(botoes & b.bit))
            continue;
        QPushButton *botao = caixa.addButton(b.padrao);
        botao->setText(QString::fromUtf8(b.texto));
        respostas.insert(botao, RespostaDoBotao(b.bit));
        if (b.bit == BitBotaoPadrao(botaoPadrao)) {
            caixa.setDefaultButton(botao);
            botao->setFocus();
        }
    }
    // When botoes has no recognised bit, a single OK button is added so the box can still be
    // closed.
    if (respostas.isEmpty())
        respostas.insert(caixa.addButton(QMessageBox::Ok), Resposta::Ok);
    caixa.exec();
    // A clicked button that is not in the map, or no button at all, answers Cancelar.
    return respostas.value(caixa.clickedButton(), Resposta::Cancelar);
}

} // namespace

int TDialogosQt::Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes)
{
    return NaThreadDaTela([&] { return MostrarCaixa(texto, tipo, botaoPadrao, botoes); });
}

void TDialogosQt::CaixaErroSistema(const QString &texto, const QString &titulo)
{
    NaThreadDaTela([&] {
        QMessageBox caixa(QMessageBox::Critical, titulo, texto, QMessageBox::Ok);
        caixa.exec();
    });
}

QString TDialogosQt::EscolherArquivoSalvar(const QString &titulo, const QString &pasta, const QString &nomeProposto,
                                           const QString &filtro)
{
    return NaThreadDaTela([&] {
        // The proposed name is joined to the folder, so the dialog opens there with the name
        // filled in; cancelling returns an empty string.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), titulo, QDir(pasta).filePath(nomeProposto),
                                            filtro);
    });
}

QString TDialogosQt::TituloJanelaAtiva() const
{
    // Each of these queries returns an empty string when there is no active window or focused
    // widget.
    return NaThreadDaTela([] {
        const QWidget *janela = QApplication::activeWindow();
        return janela ? janela->windowTitle() : QString();
    });
}

QString TDialogosQt::NomeJanelaAtiva() const
{
    return NaThreadDaTela([] {
        const QWidget *janela = QApplication::activeWindow();
        return janela ? janela->objectName() : QString();
    });
}

QString TDialogosQt::NomeControleFoco() const
{
    return NaThreadDaTela([] {
        const QWidget *foco = QApplication::focusWidget();
        return foco ? foco->objectName() : QString();
    });
}

void TDialogosQt::AtualizarJanelas()
{
    NaThreadDaTela([] {
        const auto janelas = QApplication::topLevelWidgets();
        for (QWidget *janela : janelas)
            janela->repaint();
    });
}

void TDialogosQt::RecarregarArvore(int modo)
{
    (void)modo; // the progress of a fill is shown by the import's own window
    NaThreadDaTela([] {
        // Nothing happens when no main window exists.
        if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
            principal->Recarregar();
    });
}

void TDialogosQt::EstadoResponsavelAlterado(int tipo, qint64 inscricao, const QString &estado)
{
    NaThreadDaTela([&] {
        if (TArvore *arvore = ArvoreAtiva())
            arvore->AtualizarResponsavel(tipo, inscricao, estado);
    });
}
