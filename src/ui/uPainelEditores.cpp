/*
 * Hosts the editors of the main window as pages of a stacked widget. It also owns the responsible
 * and employer records that the first two editors work on; these are created in the initialiser,
 * before the editors receive references to them. Mostrar loads the chosen editor's record from the
 * tree line, adjusts its buttons, and only then raises that editor's page.
 */
#include "uPainelEditores.h"

#include "uAbreMovimento.h"
#include "uDadosComplementares.h"
#include "uEmpresas.h"
#include "uFuncionarios.h"
#include "uResponsavel.h"
#include "unArvore.h"
#include "unEmpresa.h"
#include "unResponsavel.h"

#include <QPushButton>

TPainelEditores::TPainelEditores(QWidget *pai)
    : QStackedWidget(pai), m_responsavel(std::make_unique<TResponsavel>()), m_empresa(std::make_unique<TEmpresa>())
{
    setObjectName(QStringLiteral("pnlEditores"));
    // In the order of TEditor.
    m_editorResponsavel = new TfrmResponsavel(*m_responsavel, this);
    addWidget(m_editorResponsavel);
    m_editorEmpresa = new TfrmEmpresas(*m_empresa, this);
    addWidget(m_editorEmpresa);
    m_editorTrabalhador = new TfrmFuncionarios(this);
    addWidget(m_editorTrabalhador);
    m_editorComplemento = new TfrmDadosComplementares(this);
    addWidget(m_editorComplemento);
    m_abreMovimento = new TfrmAbreMovimento(this);
    addWidget(m_abreMovimento);
}

// Defined here, where TResponsavel and TEmpresa are complete, so that unique_ptr can delete them.
TPainelEditores::~TPainelEditores() = default;

void TPainelEditores::Mostrar(TEditor editor, const TRecArvore &linha)
{
    switch (editor) {
    case Responsavel:
        m_responsavel->CarregarResponsavel();
        m_editorResponsavel->MostrarRegistro();
        break;
    case Empresa:
        m_empresa->LocalizarEmpresa(linha.TipoInscricao, linha.Inscricao);
        m_editorEmpresa->LimparCampos();
        m_editorEmpresa->MostrarRegistro();
        // Every button is enabled first, so the Alterar rule below starts from a known state
        // rather than one left by a previous employer.
        for (QPushButton *botao : m_editorEmpresa->findChildren<QPushButton *>())
            botao->setEnabled(true);
        // A closed employer cannot be altered.
        m_editorEmpresa->BotaoAlterar()->setEnabled(linha.Icone != IconeArvore::EmpresaFechada);
        break;
    case Trabalhador:
        m_editorTrabalhador->LimparCampos();
        // The record is shown only when the load succeeds; the fields were already cleared, so a
        // failed load leaves them blank.
        if (m_editorTrabalhador->Carregar(linha))
            m_editorTrabalhador->MostrarRegistro();
        // A closed or processed bond cannot be altered, nor its balance occurrences looked at.
        m_editorTrabalhador->BotaoAlterar()->setEnabled(!linha.Fechada());
        m_editorTrabalhador->findChild<QPushButton *>(QStringLiteral("btnOcorrenciaSaldo"))
            ->setEnabled(!linha.Fechada());
        break;
    case Complemento:
        m_editorComplemento->Carregar(linha);
        break;
    case AberturaMovimento:
        m_responsavel->CarregarResponsavel();
        m_abreMovimento->Carregar();
        break;
    }
    setCurrentIndex(editor);
}
