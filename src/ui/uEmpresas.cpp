/*
 * The employer editor, built on TFramePadrao. The constructor lays out the inscription, address
 * and code-list groups and wires the field events, and MostrarRegistro copies the bound TEmpresa
 * into the widgets. btnSalvarClick checks, validates and confirms, then stores either a new
 * employer or an alteration according to ModoCadastro (0 for a new one). After storing or
 * deleting, the main window's register tree is updated in place and the affected line is selected.
 * VerificarInscricao stops a new inscription that already belongs to an employer, and lets a
 * responsible party's own data prefill the form.
 */
#include "uEmpresas.h"

#include "uCamposInscricao.h"
#include "uPainelEditores.h"
#include "uPrincipal.h"
#include "uUtilitariosTela.h"
#include "unArvore.h"
#include "unConferenciaCadastro.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unResponsavel.h"
#include "unUtilitarios.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TfrmEmpresas::TfrmEmpresas(TEmpresa &empresa, QWidget *pai)
    : TFramePadrao(QStringLiteral("frmEmpresas"), QStringLiteral("Cadastro de Empresa"), pai), m_empresa(empresa)
{
    // Messages from this editor take the prefix "10"; MostrarRegistro and the editing entry points
    // set it again before use.
    PrefixoMensagem = QStringLiteral("10");
    QGridLayout *pagina = NovaPagina(QStringLiteral("tsEmpresa"), QStringLiteral("Empresa"));
    QGridLayout *inscricao = NovoGrupo(pagina, QStringLiteral(" Inscrição "), 0, 0, 1, 3);
    QComboBox *tipo = Lista(inscricao, QStringLiteral("Tipo:"), QStringLiteral("cmbTipo"), 0);
    QLineEdit *numero = Texto(inscricao, QStringLiteral("Inscrição:"), QStringLiteral("edtInscricao"), 0, 1);
    Texto(inscricao, QStringLiteral("Razão Social:"), QStringLiteral("edtRazao"), 40, 2);
    CamposInscricao::Preparar(tipo, numero, this);

    QGridLayout *endereco = NovoGrupo(pagina, QStringLiteral(" Endereço "), 1, 0, 1, 3);
    Texto(endereco, QStringLiteral("Logradouro:"), QStringLiteral("edtLogradouro"), 50, 0);
    Texto(endereco, QStringLiteral("Bairro:"), QStringLiteral("edtBairro"), 20, 1);
    QLineEdit *cep = Texto(endereco, QStringLiteral("CEP:"), QStringLiteral("edtCEP"), 0, 2);
    Texto(endereco, QStringLiteral("Cidade:"), QStringLiteral("edtCidade"), 20, 3);
    Lista(endereco, QStringLiteral("UF:"), QStringLiteral("cmbUF"), 4);
    QLineEdit *ddd = Texto(endereco, QStringLiteral("DDD:"), QStringLiteral("edtDDD"), 4, 5);
    QLineEdit *telefone = Texto(endereco, QStringLiteral("Telefone:"), QStringLiteral("edtTelefone"), 8, 6);
    CamposInscricao::PrepararTelefone(cep, ddd, telefone, this);
    for (QLineEdit *campo : {cep, ddd, telefone})
        AvancarQuandoCheio(campo);

    Lista(NovoGrupo(pagina, QStringLiteral(" CNAE "), 2, 0), QString(), QStringLiteral("cmbCNAE"), 0);
    Lista(NovoGrupo(pagina, QStringLiteral(" FPAS "), 2, 1), QString(), QStringLiteral("cmbFPAS"), 0);
    QComboBox *simples =
        Lista(NovoGrupo(pagina, QStringLiteral(" SIMPLES "), 2, 2), QString(), QStringLiteral("cmbSimples"), 0);
    // Choosing a SIMPLES option, the last field, sends the focus to the save button.
    connect(simples, &QComboBox::activated, this, [this] { BotaoSalvar()->setFocus(); });
    pagina->setRowStretch(3, 1);
    pagina->setColumnStretch(2, 1);

    connect(numero, &QLineEdit::textEdited, this, [this, tipo, numero] {
        const int digitos = TUtilitarios::ExtrairDigitos(numero->text()).size();
        // Focus moves on once the digit count is complete: 12 digits when index 1 of the type list
        // is chosen, 14 for any other index. For example, the 14th digit typed under index 0
        // advances at once.
        if (numero->hasFocus() && digitos == (tipo->currentIndex() == 1 ? 12 : 14))
            Avancar();
    });
    connect(numero, &QLineEdit::editingFinished, this, [this] {
        // Only for a new employer: leaving the inscription field checks it against the register
        // and, when it belongs to a responsible party alone, loads that party's data.
        if (ModoCadastro == 0)
            VerificarInscricao(true);
    });

    m_novoTrabalhador = BotaoExtra(QStringLiteral("&Novo Trabalhador"), QStringLiteral("btnEmpregado"));
    connect(m_novoTrabalhador, &QPushButton::clicked, this, [] {
        if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
            principal->NovoTrabalhador();
    });
    // The pages stay disabled until NovaEmpresa or IniciarAlteracao opens them for editing.
    Paginas()->setEnabled(false);
}

void TfrmEmpresas::PreencherListas()
{
    using namespace CamposInscricao;
    PreencherLista(Controle<QComboBox>("cmbUF"),
                   QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO ORDER BY 1"));
    PreencherLista(Controle<QComboBox>("cmbCNAE"),
                   QStringLiteral("SELECT Cast(NU_IBGE AS CHAR(7))  AS NU_IBGE FROM SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 "
                                  "ORDER BY 1"));
    PreencherLista(Controle<QComboBox>("cmbFPAS"), QStringLiteral("SELECT NU_INSS FROM SFGTBT01_FPAS ORDER BY 1 "));
    PreencherLista(Controle<QComboBox>("cmbSimples"),
                   QStringLiteral("SELECT CAST(NU_SIMPLES AS CHAR(5)) || ' - ' || DE_SIMPLES FROM "
                                  "SFGTBT02_TIPO_OPCAO_SIMPLES ORDER BY 1"));
}

void TfrmEmpresas::MostrarRegistro()
{
    PrefixoMensagem = QStringLiteral("10");
    PreencherListas();
    TEmpresa &e = m_empresa;
    // The combo indexes start at 0 while TipoInscricao and Simples start at 1, so a stored 0
    // selects index -1 and leaves the combo empty.
    Controle<QComboBox>("cmbTipo")->setCurrentIndex(e.TipoInscricao - 1);
    CamposInscricao::AjustarMascara(Controle<QComboBox>("cmbTipo"), Controle<QLineEdit>("edtInscricao"));
    // By its value: the list reads a code below 1000000 without the leading zero ("111301").
    const int cnae = TUtilitarios::TextoParaInteiro(e.CNAE);
    EscolherCodigo(Controle<QComboBox>("cmbCNAE"), cnae > 0 ? QString::number(cnae) : QString());
    EscolherTexto(Controle<QComboBox>("cmbFPAS"), e.FPAS);
    Controle<QComboBox>("cmbSimples")->setCurrentIndex(e.Simples - 1);
    // A record with no type shows an empty inscription instead of a formatted one.
    Controle<QLineEdit>("edtInscricao")->setText(e.TipoInscricao > 0 ? e.InscricaoFormatada() : QString());
    Controle<QLineEdit>("edtRazao")->setText(e.RazaoSocial);
    Controle<QLineEdit>("edtLogradouro")->setText(e.Endereco().Logradouro);
    Controle<QLineEdit>("edtBairro")->setText(e.Endereco().Bairro);
    const int cep = TUtilitarios::TextoParaInteiro(e.Endereco().CEP);
    // Padding to eight digits restores the leading zeros that the numeric conversion drops, so
    // "1310100" is shown as "01310100"; a CEP that reads as zero or less leaves the field empty.
    Controle<QLineEdit>("edtCEP")->setText(cep > 0 ? QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'))
                                                   : QString());
    Controle<QLineEdit>("edtCidade")->setText(e.Endereco().Localidade);
    EscolherTexto(Controle<QComboBox>("cmbUF"), e.Endereco().UF);
    Controle<QLineEdit>("edtTelefone")->setText(e.Telefone);
    Controle<QLineEdit>("edtDDD")->setText(e.DDD);
}

bool TfrmEmpresas::ValidarTela()
{
    // The typed fields are copied into the record first, so validation checks what is on screen
    // and the stored record later carries it.
    CamposDigitados::CopiarEmpresa(m_empresa, Campos());
    TFalhaCadastro falha = ConferenciaCadastro::Empresa(m_empresa);
    if (!falha.Falhou())
        return true;
    // The key fields take the focus only while a new employer is typed.
    const bool chave = falha.Campo == QLatin1String("cmbTipo") || falha.Campo == QLatin1String("edtInscricao");
    // From ModoCadastro 2 upward no field is named at all, whichever one failed; clearing Campo
    // leaves the refusal without a control to focus.
    if ((chave && ModoCadastro != 0) || ModoCadastro >= 2)
        falha.Campo.clear();
    return Recusar(falha);
}

int TfrmEmpresas::VerificarInscricao(bool carregar)
{
    auto *tipo = Controle<QComboBox>("cmbTipo");
    auto *numero = Controle<QLineEdit>("edtInscricao");
    // Only digits are kept, so mask characters do not change the number; an empty or all-zero
    // entry returns -1 before any register lookup.
    const qint64 inscricao = TUtilitarios::TextoParaInteiroLongo(TUtilitarios::ExtrairDigitos(numero->text()));
    if (tipo->currentIndex() < 0 || inscricao == 0)
        return -1;
    TEstabelecimento existente;
    // An inscription that is not found, or a search that ends past the last record, means the
    // inscription is free: -1.
    if (!existente.LocalizarInscricao(tipo->currentIndex() + 1, inscricao) || existente.Fim())
        return -1;
    // State "R" marks the inscription as present only as a responsible party, and this forces
    // new-employer mode.
    if (existente.Estado == QLatin1String("R")) {
        ModoCadastro = 0;
        if (carregar) {
            TResponsavel responsavel;
            // The responsible party's identity, phone and address replace the record. CNAE, FPAS
            // and SIMPLES are reset so they must be chosen, and the screen is then redrawn from
            // the record.
            responsavel.CarregarResponsavel();
            const int tipoResponsavel = responsavel.TipoInscricao;
            m_empresa.TipoInscricao = tipoResponsavel;
            m_empresa.Inscricao = responsavel.Inscricao;
            m_empresa.RazaoSocial = responsavel.RazaoSocial;
            m_empresa.Telefone = responsavel.Telefone;
            m_empresa.DDD = responsavel.DDD;
            m_empresa.Endereco().Logradouro = responsavel.Endereco().Logradouro;
            m_empresa.Endereco().Bairro = responsavel.Endereco().Bairro;
            m_empresa.Endereco().CEP = responsavel.Endereco().CEP;
            m_empresa.Endereco().Localidade = responsavel.Endereco().Localidade;
            m_empresa.Endereco().UF = responsavel.Endereco().UF;
            m_empresa.CNAE.clear();
            m_empresa.FPAS.clear();
            m_empresa.Simples = 0;
            MostrarRegistro();
        }
        return 1;
    }
    // Any other state means an employer with this inscription already exists: error 0207 is shown,
    // and the field is emptied so another can be typed.
    Mensagem(QStringLiteral("0207"), static_cast<int>(TTipoDialogo::Erro));
    numero->clear();
    if (numero->isEnabled())
        numero->setFocus();
    return 0;
}

void TfrmEmpresas::NovaEmpresa()
{
    const UtilitariosTela::TCursorEspera espera;
    AjustarBotoes(false);
    PrefixoMensagem = QStringLiteral("10");
    ModoCadastro = 0;
    Paginas()->setEnabled(true);
    setEnabled(true);
    // The new-worker button is hidden while an employer is being edited, and FimEdicao or
    // btnCancelarClick shows it again.
    m_novoTrabalhador->setVisible(false);
    LimparCampos();
    PreencherListas();
    Controle<QComboBox>("cmbTipo")->setEnabled(true);
    Controle<QLineEdit>("edtInscricao")->setEnabled(true);
    Controle<QComboBox>("cmbTipo")->setFocus();
}

void TfrmEmpresas::IniciarAlteracao()
{
    const UtilitariosTela::TCursorEspera espera;
    PrefixoMensagem = QStringLiteral("10");
    AjustarBotoes(false);
    m_novoTrabalhador->setVisible(false);
    setEnabled(true);
    Paginas()->setEnabled(true);
    // Type and inscription form the key, so they stay locked during an alteration.
    Controle<QComboBox>("cmbTipo")->setEnabled(false);
    Controle<QLineEdit>("edtInscricao")->setEnabled(false);
    Controle<QLineEdit>("edtRazao")->setFocus();
}

void TfrmEmpresas::btnAlterarClick()
{
    TFramePadrao::btnAlterarClick();
    IniciarAlteracao();
}

void TfrmEmpresas::FimEdicao()
{
    // FimEdicao runs the base save handler only after the record has been stored or refused. It
    // then relocks the pages and restores the key fields and the new-worker button.
    TFramePadrao::btnSalvarClick();
    Paginas()->setEnabled(false);
    Controle<QComboBox>("cmbTipo")->setEnabled(true);
    Controle<QLineEdit>("edtInscricao")->setEnabled(true);
    m_novoTrabalhador->setEnabled(true);
    m_novoTrabalhador->setVisible(true);
}

void TfrmEmpresas::SalvarNova()
{
    if (!m_empresa.Gravar()) {
        FimEdicao();
        Mensagem(m_empresa.Mensagem, static_cast<int>(TTipoDialogo::Erro));
        // On 0207 (inscription already taken) the form stays open in new-employer mode with the
        // focus back on the type, so the user can correct the key.
        if (m_empresa.Mensagem == QLatin1String("0207")) {
            ModoCadastro = 0;
            AjustarBotoes(false);
            Paginas()->setEnabled(true);
            Controle<QComboBox>("cmbTipo")->setFocus();
            m_novoTrabalhador->setVisible(false);
        }
        return;
    }
    FimEdicao();
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia()) {
        TArvore &arvore = principal->Registros();
        const int tipo = m_empresa.TipoInscricao;
        const qint64 inscricao = m_empresa.NumeroInscricao();
        arvore.IncluirEmpresa(tipo, inscricao, m_empresa.RazaoSocial, m_empresa.Estado);
        // An active state ("A") also updates the responsible-party line and the employer's name in
        // the tree.
        if (m_empresa.Estado == QLatin1String("A")) {
            arvore.AtualizarResponsavel(tipo, inscricao, QStringLiteral("A"));
            arvore.AlterarEmpresa(tipo, inscricao, m_empresa.RazaoSocial);
        }
        // The tree is sorted after the insertion, and the new line is then looked up by key and
        // selected.
        arvore.Ordenar();
        TUtilitarios::MostrarMensagemOperacao(QStringLiteral("10"), 0);
        if (arvore.LocalizarEmpresa(tipo, inscricao))
            principal->Selecionar(arvore.Atual().No);
        return;
    }
    // Without a main window the record is still stored and the success message is shown.
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("10"), 0);
}

void TfrmEmpresas::SalvarAlteracao()
{
    if (!m_empresa.Alterar()) {
        // Nothing was changed: said, and the tree and editor read again from the register.
        Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
        // Only the base save handler runs here; FimEdicao is not called.
        TFramePadrao::btnSalvarClick();
        if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
            principal->Recarregar();
        return;
    }
    FimEdicao();
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
        principal->Registros().AlterarEmpresa(m_empresa.TipoInscricao, m_empresa.NumeroInscricao(),
                                              m_empresa.RazaoSocial);
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("10"), 1);
}

void TfrmEmpresas::btnSalvarClick()
{
    const UtilitariosTela::TCursorEspera espera;
    // A new inscription that already belongs to an employer (0) stops the save; 1 and -1 go on to
    // validation.
    if (ModoCadastro == 0 && VerificarInscricao(false) == 0)
        return;
    if (!ValidarTela())
        return;
    // Nothing is stored unless the user confirms message 0035.
    if (!Confirmar(QStringLiteral("0035"), true))
        return;
    if (ModoCadastro == 0)
        SalvarNova();
    else
        SalvarAlteracao();
}

void TfrmEmpresas::btnCancelarClick()
{
    m_novoTrabalhador->setEnabled(true);
    m_novoTrabalhador->setVisible(true);
    Paginas()->setEnabled(false);
    Controle<QComboBox>("cmbTipo")->setEnabled(true);
    Controle<QLineEdit>("edtInscricao")->setEnabled(true);
    TFramePadrao::btnCancelarClick();
}

void TfrmEmpresas::btnExcluirClick()
{
    ExcluirEmpresa();
}

bool TfrmEmpresas::ExcluirEmpresa()
{
    const UtilitariosTela::TCursorEspera espera;
    TfrmPrincipal *principal = TfrmPrincipal::Instancia();
    if (!principal)
        return false;
    TArvore &arvore = principal->Registros();
    // The question depends on the tree's content: 0446 when any movement is closed or processed,
    // otherwise 0036 when the employer has no bonds, otherwise 0002.
    const QString codigo = arvore.ContarEstados({EstadoMovimento::Fechado, EstadoMovimento::Processado}, true) > 0
                               ? QStringLiteral("0446")
                           : arvore.QuantidadeVinculosEmpresa() == 0 ? QStringLiteral("0036")
                                                                     : QStringLiteral("0002");
    if (!Confirmar(codigo, false))
        return false;
    // The selected line is copied before the deletion because the tree changes afterwards.
    const TRecArvore linha = arvore.Atual();
    try {
        m_empresa.TipoInscricao = linha.TipoInscricao;
        m_empresa.Inscricao = QString::number(linha.Inscricao);
        m_empresa.Excluir();
    } catch (const EErro &) {
        // Nothing was deleted: said, and the tree read again from the register.
        Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
        principal->Recarregar();
        return false;
    }
    arvore.RemoverEmpresa(linha.TipoInscricao, linha.Inscricao);
    // State "R" after the deletion means the inscription remains only as a responsible party, so
    // its tree line is marked that way.
    if (m_empresa.Estado == QLatin1String("R"))
        arvore.AtualizarResponsavel(linha.TipoInscricao, linha.Inscricao, QStringLiteral("R"));
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("10"), 2);
    // After the removal the first remaining line is selected; when none remains, nothing is
    // selected.
    if (arvore.Quantidade() > 0)
        principal->Selecionar(arvore.Registros().first().No);
    principal->HabilitarJanela(true);
    return true;
}
