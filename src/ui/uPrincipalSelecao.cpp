// The main window's selection: what a selected line shows on each tab, the bank's name changes
// resolved from their lines, and the search.
#include "uPrincipal.h"

#include "uFramePadrao.h"
#include "uLocalizar.h"
#include "uPainelEditores.h"
#include "uVisaoArvoreQt.h"
#include "unConfiguracao.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

// Does nothing when no line is selected. A name-change line on the register tab is resolved later,
// and AtualizarMenus is not called on that path; every other line is shown by the editor for the
// current tab and the menus follow.
void TfrmPrincipal::AoSelecionar()
{
    const TRecArvore *linha = LinhaSelecionada();
    if (!linha)
        return;
    if (linha->EhAlteracaoNome() && Aba() == TAba::Cadastro) {
        // Resolving removes the selected line: not from inside the tree's own notification.
        const TIdNo no = linha->No;
        // The node id is captured rather than the item and looked up again when the timer fires,
        // so a line already gone by then is skipped.
        QTimer::singleShot(0, this, [this, no] {
            if (QTreeWidgetItem *item = m_visao->Item(no))
                ResolverAlteracaoNome(item);
        });
        return;
    }
    if (Aba() == TAba::Cadastro)
        SelecionarNoCadastro(m_arvoreVisual->currentItem());
    else
        SelecionarNoMovimento();
    AtualizarMenus();
}

// Moves the data tree's cursor to the clicked item's node and does nothing if it is not found. The
// tree level picks the editor: 0 shows Responsavel, 1 shows Empresa and any deeper level shows
// Trabalhador.
void TfrmPrincipal::SelecionarNoCadastro(QTreeWidgetItem *item)
{
    if (!m_arvore.LocalizarNo(TVisaoArvoreQt::No(item)))
        return;
    const TRecArvore linha = m_arvore.Atual();
    ModoCadastro = 2;
    const TPainelEditores::TEditor editor = linha.Nivel == 0   ? TPainelEditores::Responsavel
                                            : linha.Nivel == 1 ? TPainelEditores::Empresa
                                                               : TPainelEditores::Trabalhador;
    m_painel->Mostrar(editor, linha);
    // Puts the tree's cursor back on the line just shown, whatever the panel did with it while
    // filling the editor.
    m_arvore.LocalizarNo(linha.No);
    m_arvoreVisual->setFocus();
}

// Takes the tree's current line as it stands, without looking up the visual item: level 0 shows
// AberturaMovimento, 1 shows Empresa and deeper shows Complemento.
void TfrmPrincipal::SelecionarNoMovimento()
{
    try {
        const TRecArvore linha = m_arvore.Atual();
        const TPainelEditores::TEditor editor = linha.Nivel == 0   ? TPainelEditores::AberturaMovimento
                                                : linha.Nivel == 1 ? TPainelEditores::Empresa
                                                                   : TPainelEditores::Complemento;
        m_painel->Mostrar(editor, linha);
        // The register is not changed from the collection tab.
        if (editor == TPainelEditores::Empresa)
            for (QPushButton *botao : m_painel->currentWidget()->findChildren<QPushButton *>())
                botao->setEnabled(false);
        m_arvore.LocalizarNo(linha.No);
    } catch (const std::exception &) {
        // a line that cannot be shown leaves the panel as it was
    }
}

// The new tab's index is not used; the current item is shown again so the panel matches the tab.
// With no current item the panel stays as it was.
void TfrmPrincipal::MudarAba(int)
{
    if (m_arvoreVisual->currentItem())
        AoSelecionar();
}

// Asks Yes/No/Cancel. No resolves with true, Yes informs first and resolves with false, and Cancel
// leaves everything as is and returns false. Every path ends by selecting the parent line.
bool TfrmPrincipal::ResolverAlteracaoNome(QTreeWidgetItem *item)
{
    // Taken before resolving, because resolving removes the item itself.
    QTreeWidgetItem *vinculo = item->parent();
    const TIdNo no = TVisaoArvoreQt::No(item);
    bool resolvido = false;
    try {
        const int resposta = TUtilitarios::MostrarMensagem(QStringLiteral("990301"), TTipoDialogo::Confirmacao, 0,
                                                           QString(), 1, Botao::SimNaoCancelar);
        QString recusa;
        if (resposta == Resposta::Nao) {
            resolvido = m_arvore.ResolverAlteracaoNome(no, true, recusa);
            // A refusal becomes a message code from its last four characters, zero-padded: a
            // refusal ending in "12" gives "99" + "0012".
            if (!recusa.isEmpty())
                TUtilitarios::MostrarMensagem(
                    QStringLiteral("99") + recusa.right(4).rightJustified(4, QLatin1Char('0')), TTipoDialogo::Erro);
        } else if (resposta == Resposta::Sim) {
            TUtilitarios::MostrarMensagem(QStringLiteral("990302"), TTipoDialogo::Informacao);
            resolvido = m_arvore.ResolverAlteracaoNome(no, false, recusa);
        }
    } catch (const std::exception &) {
        resolvido = false; // nothing was kept: the bond's line is selected as on Cancel
    }
    if (vinculo)
        Selecionar(TVisaoArvoreQt::No(vinculo));
    return resolvido;
}

// Stops on an empty kind or a non-positive inscription type or number. Kind 'E' searches companies
// by inscription and any other kind searches the worker key. A hit is selected and its line
// expanded.
void TfrmPrincipal::Localizar()
{
    const TLocalizacao escolha = DialogoLocalizar();
    if (escolha.Tipo.isNull() || escolha.TipoInscricao <= 0 || escolha.Inscricao <= 0)
        return;
    const bool achou = escolha.Tipo == QLatin1Char('E')
                           ? m_arvore.LocalizarEmpresa(escolha.TipoInscricao, escolha.Inscricao)
                           : m_arvore.LocalizarChave(escolha.TipoInscricao, escolha.Categoria, QStringLiteral("F"),
                                                     escolha.DataAdmissao, escolha.PIS, escolha.Inscricao);
    if (!achou)
        return;
    const TIdNo no = m_arvore.Atual().No;
    Selecionar(no);
    if (QTreeWidgetItem *item = m_visao->Item(no))
        item->setExpanded(true);
}

void TfrmPrincipal::AbrirSite()
{
    // With no configured address, the user is told where to set it. Otherwise fromUserInput turns
    // text such as a bare host name into a URL.
    const QString endereco = SiteNolva;
    if (endereco.isEmpty()) {
        Dialogos().Mostrar(QStringLiteral("O endereço do site da NOLVA não está configurado. Informe-o em "
                                          "TORC.ini, na linha SITE_NOLVA=endereço."),
                           TTipoDialogo::Informacao, 0, Botao::Ok);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(endereco));
}

void TfrmPrincipal::Sobre()
{
    QMessageBox::about(
        this, QStringLiteral("Sobre o TORV"),
        QStringLiteral("TORV ELETRÔNICA %1\n\nRecolhimento rescisório do FGTS.").arg(m_versao.trimmed()));
}
