#include "uDialogosQt.h"

#include "uPrincipal.h"
#include "unArvore.h"

#include "unSistema.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace {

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

const TBotao kBotoes[] = {
    {Botao::Sim, QMessageBox::Yes, "&Sim"},
    {Botao::Nao, QMessageBox::No, "&Não"},
    {Botao::Ok, QMessageBox::Ok, "OK"},
    {Botao::Cancelar, QMessageBox::Cancel, "Cancelar"},
};

} // namespace

int TDialogosQt::Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes)
{
    QMessageBox caixa(Icone(tipo), QString::fromUtf8(TituloSistema), texto, QMessageBox::NoButton,
                      QApplication::activeWindow());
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
    if (respostas.isEmpty())
        respostas.insert(caixa.addButton(QMessageBox::Ok), Resposta::Ok);
    caixa.exec();
    return respostas.value(caixa.clickedButton(), Resposta::Cancelar);
}

void TDialogosQt::CaixaErroSistema(const QString &texto, const QString &titulo)
{
    QMessageBox caixa(QMessageBox::Critical, titulo, texto, QMessageBox::Ok);
    caixa.exec();
}

QString TDialogosQt::TituloJanelaAtiva() const
{
    const QWidget *janela = QApplication::activeWindow();
    return janela ? janela->windowTitle() : QString();
}

QString TDialogosQt::NomeJanelaAtiva() const
{
    const QWidget *janela = QApplication::activeWindow();
    return janela ? janela->objectName() : QString();
}

QString TDialogosQt::NomeControleFoco() const
{
    const QWidget *foco = QApplication::focusWidget();
    return foco ? foco->objectName() : QString();
}

void TDialogosQt::AtualizarJanelas()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *janela : janelas)
        janela->repaint();
}

void TDialogosQt::RecarregarArvore(int modo)
{
    (void)modo; // the progress of a fill is shown by the import's own window
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
        principal->Recarregar();
}

void TDialogosQt::EstadoResponsavelAlterado(int tipo, qint64 inscricao, const QString &estado)
{
    if (TArvore *arvore = ArvoreAtiva())
        arvore->AtualizarResponsavel(tipo, inscricao, estado);
}
