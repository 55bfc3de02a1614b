// The main window's register commands: a new employer or worker, the alteration and the deletion
// of the selected line, each through the editor of its level.
#include "uPrincipal.h"

#include "uDadosComplementares.h"
#include "uEmpresas.h"
#include "uFramePadrao.h"
#include "uFuncionarios.h"
#include "uPainelEditores.h"
#include "uResponsavel.h"
#include "uVisaoArvoreQt.h"

#include <QTreeWidget>

void TfrmPrincipal::ReselecionarLinha()
{
    // Without a current item there is no line to handle again, so nothing happens.
    if (m_arvoreVisual->currentItem())
        AoSelecionar();
}

void TfrmPrincipal::NovaEmpresa()
{
    const TRecArvore *linha = LinhaSelecionada();
    // Only a level-0 line allows a new employer.
    if (!linha || linha->Nivel != 0)
        return;
    m_painel->setCurrentWidget(m_painel->EditorEmpresa());
    m_painel->EditorEmpresa()->NovaEmpresa();
}

void TfrmPrincipal::AlterarSelecionado()
{
    const TRecArvore *linha = LinhaSelecionada();
    if (!linha || Aba() != TAba::Cadastro)
        return;
    // ModoCadastro is set to 1 before the editor starts, and the window is locked with only the
    // editor panel left enabled.
    ModoCadastro = 1;
    HabilitarJanela(false, true);
    // Level 0 goes to the responsible editor, level 1 to the employer editor, and any deeper level
    // to the bond.
    if (linha->Nivel == 0) {
        m_painel->EditorResponsavel()->IniciarAlteracao();
    } else if (linha->Nivel == 1) {
        m_painel->EditorEmpresa()->IniciarAlteracao();
    } else {
        AlterarVinculo();
    }
}

void TfrmPrincipal::ExcluirSelecionado()
{
    const TRecArvore *linha = LinhaSelecionada();
    if (!linha || linha->Nivel == 0)
        return;
    // An employer line is deleted only on the Cadastro tab; on Movimento the command does nothing.
    if (linha->Nivel == 1) {
        if (Aba() == TAba::Cadastro)
            m_painel->EditorEmpresa()->ExcluirEmpresa();
        return;
    }
    ExcluirVinculo();
}

void TfrmPrincipal::NovoTrabalhador()
{
    const TRecArvore *linha = LinhaSelecionada();
    if (!linha || linha->Nivel != 1)
        return;
    // The line is copied, so the editor gets a value of its own rather than a pointer into the
    // register.
    const TRecArvore empresa = *linha;
    m_painel->setCurrentWidget(m_painel->EditorTrabalhador());
    m_painel->EditorTrabalhador()->NovoTrabalhador(empresa);
}

void TfrmPrincipal::AlterarVinculo()
{
    m_painel->EditorTrabalhador()->IniciarAlteracao();
}

void TfrmPrincipal::ExcluirVinculo()
{
    // On Movimento, deleting a bond goes to the delete handler of the complementary data editor
    // instead.
    if (Aba() == TAba::Cadastro)
        m_painel->EditorTrabalhador()->ExcluirVinculo();
    else
        m_painel->EditorComplemento()->btnExcluirClick();
}
