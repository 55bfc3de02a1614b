/*
 * Edits the responsible party's record inside the standard frame, on one page of inscription,
 * contact and address fields that are later found by object name. The editor works on a
 * TResponsavel it is given, or on one it owns when CriarEntrada builds it. The pages stay disabled
 * until an alteration starts. A frame save validates, confirms and stores the record, then ends
 * editing, reloads the record and asks the main window to reload its tree. SalvarNovo runs the
 * same checks and the same store without touching the frame state.
 */
#include "uResponsavel.h"

#include "uCamposInscricao.h"
#include "uPrincipal.h"
#include "uUtilitariosTela.h"
#include "unConferenciaCadastro.h"
#include "unResponsavel.h"
#include "unUtilitarios.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

TfrmResponsavel::TfrmResponsavel(TResponsavel &responsavel, QWidget *pai)
    : TFramePadrao(QStringLiteral("frmResponsavel"), QStringLiteral("Cadastro de Responsável"), pai),
      m_responsavel(responsavel)
{
    // Every message of this editor carries the prefix 00, and MostrarRegistro sets it again.
    PrefixoMensagem = QStringLiteral("00");
    QGridLayout *pagina = NovaPagina(QStringLiteral("tsResponsavel"), QStringLiteral("Responsável"));
    QGridLayout *inscricao = NovoGrupo(pagina, QStringLiteral(" Inscrição "), 0, 0);
    QComboBox *tipo = Lista(inscricao, QStringLiteral("Tipo:"), QStringLiteral("CmbTipo"), 0);
    QLineEdit *numero = Texto(inscricao, QStringLiteral("Inscrição:"), QStringLiteral("edtInscricao"), 0, 1);
    Texto(inscricao, QStringLiteral("Razão Social:"), QStringLiteral("edtRazao"), 40, 2);
    CamposInscricao::Preparar(tipo, numero, this);

    QGridLayout *contato = NovoGrupo(pagina, QStringLiteral(" Contato na Empresa  "), 1, 0);
    SomenteChr(Texto(contato, QStringLiteral("Nome:"), QStringLiteral("EdtNome"), 20, 0));
    QLineEdit *ddd = Texto(contato, QStringLiteral("DDD:"), QStringLiteral("edtDDD_contato"), 4, 1);
    QLineEdit *telefone = Texto(contato, QStringLiteral("Telefone:"), QStringLiteral("edtTel"), 8, 2);
    QLineEdit *email = Texto(contato, QStringLiteral("E-mail:"), QStringLiteral("edtEmail"), 60, 3);
    // The e-mail field accepts only letters, digits, @, dot, underscore, space and hyphen; any
    // other character is refused as it is typed.
    email->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9@._ -]*")), email));

    QGridLayout *endereco = NovoGrupo(pagina, QStringLiteral(" Endereço "), 2, 0);
    Texto(endereco, QStringLiteral("Logradouro:"), QStringLiteral("edtLogradouro"), 50, 0);
    Texto(endereco, QStringLiteral("Bairro:"), QStringLiteral("edtBairro"), 20, 1);
    QLineEdit *cep = Texto(endereco, QStringLiteral("CEP:"), QStringLiteral("edtCEP"), 0, 2);
    Texto(endereco, QStringLiteral("Cidade:"), QStringLiteral("edtCidade"), 20, 3);
    Lista(endereco, QStringLiteral("UF:"), QStringLiteral("cmbUF"), 4);
    // Row 3 takes the spare height, which keeps the three groups at the top.
    pagina->setRowStretch(3, 1);
    CamposInscricao::PrepararTelefone(cep, ddd, telefone, this);
    // CEP, DDD and telephone move focus on when they are full.
    for (QLineEdit *campo : {cep, ddd, telefone})
        AvancarQuandoCheio(campo);
    // Moves focus on once the inscription holds all its digits: 12 when the type list's second
    // entry is selected, 14 otherwise. For example, under the first entry the 14th digit advances,
    // but only while the field has focus.
    connect(numero, &QLineEdit::textEdited, this, [this, tipo, numero] {
        const int digitos = TUtilitarios::ExtrairDigitos(numero->text()).size();
        if (numero->hasFocus() && digitos == (tipo->currentIndex() == 1 ? 12 : 14))
            Avancar();
    });

    m_novaEmpresa = BotaoExtra(QStringLiteral("&Nova Empresa"), QStringLiteral("btnEmpresa"));
    // Does nothing when no main window instance exists.
    connect(m_novaEmpresa, &QPushButton::clicked, this, [] {
        if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
            principal->NovaEmpresa();
    });
    // Deletion is never offered, and the pages start disabled until an alteration begins.
    BotaoExcluir()->setVisible(false);
    Paginas()->setEnabled(false);
}

TfrmResponsavel::~TfrmResponsavel() = default;

// Creates the record before the editor so that the m_responsavel reference is valid from
// construction; m_proprio then owns it for the editor's lifetime. The shared ModoCadastro is set
// to 0, and every frame button is hidden, so saving goes through SalvarNovo.
TfrmResponsavel *TfrmResponsavel::CriarEntrada(QWidget *pai)
{
    auto proprio = std::make_unique<TResponsavel>();
    auto *editor = new TfrmResponsavel(*proprio, pai);
    editor->m_proprio = std::move(proprio);
    ModoCadastro = 0;
    editor->PreencherListas();
    editor->LimparCampos();
    editor->Paginas()->setEnabled(true);
    for (QPushButton *botao : editor->findChildren<QPushButton *>())
        botao->setVisible(false);
    return editor;
}

void TfrmResponsavel::PreencherListas()
{
    CamposInscricao::PreencherLista(Controle<QComboBox>("cmbUF"),
                                    QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO ORDER BY 1"));
}

void TfrmResponsavel::AjustarMascara()
{
    CamposInscricao::AjustarMascara(Controle<QComboBox>("CmbTipo"), Controle<QLineEdit>("edtInscricao"));
}

// Refills the state list and enables the inscription fields before reading. A record with
// TipoInscricao 0 or less leaves the other fields as they are. The list index is TipoInscricao -
// 1, so type 2 selects the second entry, and the mask is adjusted before the formatted inscription
// is set.
void TfrmResponsavel::MostrarRegistro()
{
    PrefixoMensagem = QStringLiteral("00");
    PreencherListas();
    auto *tipo = Controle<QComboBox>("CmbTipo");
    tipo->setEnabled(true);
    Controle<QLineEdit>("edtInscricao")->setEnabled(true);
    const TResponsavel &r = m_responsavel;
    if (r.TipoInscricao <= 0)
        return;
    tipo->setCurrentIndex(r.TipoInscricao - 1);
    AjustarMascara();
    Controle<QLineEdit>("edtInscricao")->setText(r.InscricaoFormatada());
    Controle<QLineEdit>("edtRazao")->setText(r.RazaoSocial);
    Controle<QLineEdit>("EdtNome")->setText(r.Contato);
    Controle<QLineEdit>("edtTel")->setText(r.Telefone);
    Controle<QLineEdit>("edtEmail")->setText(r.Email);
    TResponsavel &registro = m_responsavel;
    Controle<QLineEdit>("edtLogradouro")->setText(registro.Endereco().Logradouro);
    Controle<QLineEdit>("edtBairro")->setText(registro.Endereco().Bairro);
    // Shows the CEP as eight zero-padded digits, so 1310100 becomes 01310100; a value of 0 or less
    // leaves the field empty.
    const int cep = TUtilitarios::TextoParaInteiro(registro.Endereco().CEP);
    Controle<QLineEdit>("edtCEP")->setText(cep > 0 ? QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'))
                                                   : QString());
    Controle<QLineEdit>("edtCidade")->setText(registro.Endereco().Localidade);
    EscolherTexto(Controle<QComboBox>("cmbUF"), registro.Endereco().UF);
    Controle<QLineEdit>("edtDDD_contato")->setText(r.DDD);
}

// Copies the typed fields into the record before checking, so the record holds the edits even when
// the check fails. Returns true when nothing failed; otherwise the result of Recusar decides.
bool TfrmResponsavel::ValidarTela()
{
    CamposDigitados::CopiarResponsavel(m_responsavel, Campos());
    const TFalhaCadastro falha = ConferenciaCadastro::Responsavel(m_responsavel);
    return !falha.Falhou() || Recusar(falha);
}

// Hides the alter, new-employer and delete buttons and enables the pages. Focus goes to the type
// list only when that list is enabled.
void TfrmResponsavel::IniciarAlteracao()
{
    BotaoAlterar()->setVisible(false);
    m_novaEmpresa->setVisible(false);
    AjustarBotoes(false);
    BotaoExcluir()->setVisible(false);
    Paginas()->setEnabled(true);
    auto *tipo = Controle<QComboBox>("CmbTipo");
    if (tipo->isEnabled())
        tipo->setFocus();
}

void TfrmResponsavel::btnAlterarClick()
{
    TFramePadrao::btnAlterarClick();
    IniciarAlteracao();
}

// Calls the frame's save handler explicitly rather than this class's override, which itself calls
// FimEdicao and would recurse.
void TfrmResponsavel::FimEdicao()
{
    TFramePadrao::btnSalvarClick();
    Paginas()->setEnabled(false);
    m_novaEmpresa->setVisible(true);
    BotaoExcluir()->setVisible(false);
}

// A failed check, a refused confirmation or a failed Gravar returns with the form still editable.
// ModoCadastro is read before FimEdicao runs the frame's save step: mode 0 passes 0 to the
// operation message, and any other mode passes 1.
void TfrmResponsavel::btnSalvarClick()
{
    const UtilitariosTela::TCursorEspera espera;
    if (!ValidarTela() || !Confirmar(QStringLiteral("0035"), true))
        return;
    // The party and the rows it demotes change in one transaction; a refusal leaves them all.
    if (!m_responsavel.Gravar()) {
        Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
        return;
    }
    const int modo = ModoCadastro;
    FimEdicao();
    // Reads the stored record back after the save.
    m_responsavel.CarregarResponsavel();
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("00"), modo == 0 ? 0 : 1);
    // The root line carries the party's inscription: the tree is read again around it.
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
        principal->Recarregar();
}

// Forces mode 0 and neither ends the frame's editing nor reloads the tree; the caller acts on the
// result.
bool TfrmResponsavel::SalvarNovo()
{
    ModoCadastro = 0;
    if (!ValidarTela() || !Confirmar(QStringLiteral("0035"), true))
        return false;
    if (!m_responsavel.Gravar()) {
        Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
        return false;
    }
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("00"), 0);
    return true;
}

// Restores the read-only state before the frame's cancel runs.
void TfrmResponsavel::btnCancelarClick()
{
    Paginas()->setEnabled(false);
    m_novaEmpresa->setVisible(true);
    BotaoExcluir()->setVisible(false);
    TFramePadrao::btnCancelarClick();
}
