/*
 * Edits a worker and his bond with one employer, on top of TFramePadrao. The constructor lays out
 * two pages of named fields; Carregar and NovoTrabalhador set the employer and reset the
 * TTrabalhador held in m_trabalhador, MostrarRegistro copies it into the fields, and ValidarTela
 * copies the fields back and runs the register checks. btnSalvarClick then stores a new bond or an
 * alteration, depending on ModoCadastro, and updates the main window's tree. ModoCadastro also
 * decides which key fields are locked, while AjustarSaldoBase, AjustarRemuneracaoAnterior and
 * MudarTipoPensao keep the dependent money fields consistent after loading or editing.
 */
#include "uFuncionarios.h"

#include "uCamposInscricao.h"
#include "uOcorrenciaSaldo.h"
#include "uPrincipal.h"
#include "uSaldoFinsRescisorios.h"
#include "uUtilitariosTela.h"
#include "unConferenciaCadastro.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGravacaoVinculo.h"
#include "unRescisao.h"
#include "unSaldoVinculo.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>

namespace
{

using U = TUtilitarios;

// A label across four columns of the group, with no text until EscreverEmpresa or MostrarRegistro
// fills it.
QLabel *Rotulo(QGridLayout *grupo, const QString &nome, int linha)
{
    auto *rotulo = new QLabel(grupo->parentWidget());
    rotulo->setObjectName(nome);
    grupo->addWidget(rotulo, linha, 0, 1, 4);
    return rotulo;
}

// Pads a nonzero number with leading zeros: "123" with 7 digits gives "0000123". A zero or a text
// that is not a number comes back trimmed, and a number longer than digitos is not cut.
QString ComZeros(const QString &texto, int digitos)
{
    bool ok = false;
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    return ok && numero != 0 ? QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')) : texto.trimmed();
}

} // namespace

TfrmFuncionarios::TfrmFuncionarios(QWidget *pai)
    : TFramePadrao(QStringLiteral("frmFuncionarios"), QStringLiteral("Cadastro de Trabalhador"), pai),
      m_trabalhador(std::make_unique<TTrabalhador>())
{
    // The prefix all of this editor's message codes are joined to.
    PrefixoMensagem = QStringLiteral("40");
    QGridLayout *cadastrais = NovaPagina(QStringLiteral("TabSheet1"), QStringLiteral("Dados Cadastrais"));
    Rotulo(NovoGrupo(cadastrais, QStringLiteral(" Empresa "), 0, 0, 1, 2), QStringLiteral("LblEmpresa"), 0);
    QGridLayout *id = NovoGrupo(cadastrais, QStringLiteral(" Identificação "), 1, 0, 1, 2);
    id->setColumnStretch(3, 1);
    // No length limit is given: the mask fixes the PIS length.
    QLineEdit *pis = Texto(id, QStringLiteral("PIS/PASEP:"), QStringLiteral("edtPisPasep"), 0, 0);
    pis->setInputMask(QStringLiteral("000.00000.00-0; "));
    Lista(id, QStringLiteral("Categoria:"), QStringLiteral("cmbCategoria"), 0, 2);
    QLineEdit *nome = Texto(id, QStringLiteral("Nome:"), QStringLiteral("edtNome"), 70, 1);
    id->addWidget(nome, 1, 1, 1, 3);
    QComboBox *sexo = Lista(id, QStringLiteral("Sexo:"), QStringLiteral("cmbSexo"), 2);
    sexo->addItems({QStringLiteral("1 - Masculino"), QStringLiteral("2 - Feminino")});
    Lista(id, QStringLiteral("Grau de Instrução:"), QStringLiteral("cmbGrauIns"), 2, 2);
    Texto(id, QStringLiteral("CPF:"), QStringLiteral("edtCPF"), 0, 3)->setInputMask(QStringLiteral("000.000.000-00; "));
    Lista(id, QStringLiteral("CBO:"), QStringLiteral("cmbCBO"), 3, 2);
    QLineEdit *ctps = Texto(id, QStringLiteral("CTPS:"), QStringLiteral("edtCTPS"), 7, 4);
    QLineEdit *serie = Texto(id, QStringLiteral("Série:"), QStringLiteral("edtSerie"), 5, 4, 2);

    QGridLayout *datas = NovoGrupo(cadastrais, QStringLiteral(" Datas "), 2, 0);
    DataCampo(datas, QStringLiteral("Nascimento:"), QStringLiteral("dtDataNasc"), 0);
    QLineEdit *admissao = DataCampo(datas, QStringLiteral("Admissão:"), QStringLiteral("dtAdmissao"), 1);
    DataCampo(datas, QStringLiteral("Opção:"), QStringLiteral("dtOpcao"), 2);
    QGridLayout *movimento = NovoGrupo(cadastrais, QStringLiteral(" Movimentação "), 2, 1);
    QLineEdit *dataMovimento = DataCampo(movimento, QStringLiteral("Data:"), QStringLiteral("dtMovimentacao"), 0);
    Lista(movimento, QStringLiteral("Código:"), QStringLiteral("cmbMovimentacao"), 1);
    QGridLayout *aviso = NovoGrupo(cadastrais, QStringLiteral(" Aviso Prévio "), 3, 0);
    DataCampo(aviso, QStringLiteral("Início:"), QStringLiteral("dtAviso"), 0);
    Lista(aviso, QStringLiteral("Indicador:"), QStringLiteral("cmbAviso"), 1)
        ->addItems({QStringLiteral("1 - Trabalhado"), QStringLiteral("2 - Indenizado"),
                    QStringLiteral("3 - Ausência/Dispensa")});
    QGridLayout *outros = NovoGrupo(cadastrais, QStringLiteral("Outros:"), 3, 1);
    QLineEdit *horas = Texto(outros, QStringLiteral("Horas Semanais:"), QStringLiteral("edtHTrab"), 2, 0);
    Lista(outros, QStringLiteral("Reposição de Vagas:"), QStringLiteral("cmbVagas"), 1)
        ->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    Lista(outros, QStringLiteral("Código de Saque:"), QStringLiteral("cmbSaque"), 2);
    cadastrais->setRowStretch(4, 1);

    QGridLayout *financeiros = NovaPagina(QStringLiteral("TabSheet2"), QStringLiteral("Dados Financeiros"));
    QGridLayout *identificacao = NovoGrupo(financeiros, QStringLiteral("Identificação"), 0, 0, 1, 2);
    Rotulo(identificacao, QStringLiteral("lblInsc_Razao2"), 0);
    Rotulo(identificacao, QStringLiteral("lblPIS_Nome"), 1);
    QGridLayout *dissidio = NovoGrupo(financeiros, QStringLiteral(" Dissídio "), 1, 0);
    DataCampo(dissidio, QStringLiteral("Data:"), QStringLiteral("dtDissidio"), 0);
    Valor(dissidio, QStringLiteral("Valor:"), QStringLiteral("edtVrDissidio"), 1);
    QGridLayout *remuneracao = NovoGrupo(financeiros, QStringLiteral(" Remuneração "), 1, 1);
    Valor(remuneracao, QStringLiteral("Mês Anterior à Rescisão:"), QStringLiteral("edtAntResc"), 0);
    Valor(remuneracao, QStringLiteral("Mês da Rescisão:"), QStringLiteral("edtRescisao"), 1);
    Valor(remuneracao, QStringLiteral("Aviso Prévio Indenizado:"), QStringLiteral("EdtAvisoPrevio"), 2);
    QGridLayout *pensao = NovoGrupo(financeiros, QStringLiteral(" Pensão Alimentícia "), 2, 0);
    QComboBox *tipoPensao = Lista(pensao, QStringLiteral("Tipo:"), QStringLiteral("CmbIndPensao"), 0);
    tipoPensao->addItems({QStringLiteral("Não existe"), QStringLiteral("Percentual"), QStringLiteral("Valor")});
    Valor(pensao, QStringLiteral("Valor:"), QStringLiteral("edtValorPensao"), 1);
    // The label at row 1, column 0 is the "Valor:" label Valor created; the name lets
    // MudarTipoPensao retitle it.
    pensao->itemAtPosition(1, 0)->widget()->setObjectName(QStringLiteral("LblValorPensao"));
    QGridLayout *saldo = NovoGrupo(financeiros, QStringLiteral("Valor Base para Fins Rescisórios"), 2, 1);
    // Read-only: only AjustarSaldoBase, MostrarRegistro and the btnFinsResc dialog write it.
    Valor(saldo, QStringLiteral("Informado pela NOLVA:"), QStringLiteral("EdtSaldoResc"), 0)->setReadOnly(true);
    Valor(saldo, QStringLiteral("Informado pelo Empregador:"), QStringLiteral("EdtSaldoRescInfoEmp"), 1);
    auto *finsResc = new QPushButton(QStringLiteral("..."), saldo->parentWidget());
    finsResc->setObjectName(QStringLiteral("btnFinsResc"));
    finsResc->setToolTip(QStringLiteral("Contas da NOLVA que compõem o saldo"));
    finsResc->setFixedWidth(finsResc->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // Stays disabled until AjustarSaldoBase finds a balance in the bank's accounts.
    finsResc->setEnabled(false);
    saldo->addWidget(finsResc, 0, 2);
    connect(finsResc, &QPushButton::clicked, this, [this] { btnFinsRescClick(); });
    QGridLayout *banco = NovoGrupo(financeiros, QStringLiteral(" Dados Bancários "), 3, 0);
    QLineEdit *numeroBanco = Texto(banco, QStringLiteral("Banco:"), QStringLiteral("edtBanco"), 3, 0);
    QLineEdit *agencia = Texto(banco, QStringLiteral("Agência:"), QStringLiteral("edtAgencia"), 4, 1);
    QLineEdit *conta = Texto(banco, QStringLiteral("Conta:"), QStringLiteral("edtConta"), 13, 2);
    QGridLayout *tomador = NovoGrupo(financeiros, QStringLiteral(" Inscrição Tomador"), 3, 1);
    Lista(tomador, QStringLiteral("Tipo:"), QStringLiteral("cmbTipo"), 0)
        ->addItems({QStringLiteral("   "), QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
    QLineEdit *inscricaoTomador = Texto(tomador, QStringLiteral("Inscrição:"), QStringLiteral("edtInscricao"), 14, 1);
    financeiros->setRowStretch(4, 1);

    // Digits-only fields that move the focus on as soon as they are full.
    for (QLineEdit *numero : {ctps, serie, horas, numeroBanco, agencia, conta, inscricaoTomador}) {
        SomenteNumeros(numero);
        AvancarQuandoCheio(numero);
    }
    // Leaving for "&Cancelar" or the first page's tab looks nothing up.
    connect(pis, &QLineEdit::editingFinished, this, [this] {
        // At editingFinished the focus widget is where the focus is going.
        const QWidget *destino = QApplication::focusWidget();
        if (destino != BotaoCancelar() && destino != Paginas()->tabBar())
            SairPIS();
    });
    connect(tipoPensao, &QComboBox::currentIndexChanged, this, [this] { MudarTipoPensao(); });
    for (QLineEdit *data : {admissao, dataMovimento})
        connect(data, &QLineEdit::editingFinished, this, [this] { AjustarRemuneracaoAnterior(); });
    // The pages stay disabled until a new entry or an alteration starts.
    Paginas()->setEnabled(false);
    QPushButton *ocorrencia = BotaoExtra(QStringLiteral("&Ocorrência Saldo"), QStringLiteral("btnOcorrenciaSaldo"));
    connect(ocorrencia, &QPushButton::clicked, this, [this] { btnOcorrenciaSaldoClick(); });
}

TfrmFuncionarios::~TfrmFuncionarios() = default;

void TfrmFuncionarios::PreencherListas()
{
    using CamposInscricao::PreencherLista;
    // The lists are refilled on every showing. Codes are padded to two digits to match the item
    // texts, and only the categories listed in the query are offered.
    PreencherLista(Controle<QComboBox>("cmbCategoria"),
                   QStringLiteral("SELECT LPAD(NU_CATEGORIA, 2, '0') || ' - ' || DE_CATEGORIA FROM "
                                  "SFGTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA IN (1, 3, 4, 5, 6, 7) ORDER BY 1"));
    PreencherLista(Controle<QComboBox>("cmbGrauIns"),
                   QStringLiteral("SELECT LPAD(NU_GRAU_INSTRUCAO, 2, '0') || ' - ' || DE_GRAU_INSTRUCAO FROM "
                                  "SFGTBT09_TIPO_GRAU_INSTRUCAO ORDER BY 1"));
    // The CBO list holds bare codes, which is why MostrarRegistro chooses it with EscolherTexto.
    PreencherLista(
        Controle<QComboBox>("cmbCBO"),
        QStringLiteral("SELECT CO_CBO FROM SFGTBT05_OCUPACAO_NIVEL_4   WHERE CO_CBO <> '005121' ORDER BY 1"));
    PreencherLista(Controle<QComboBox>("cmbMovimentacao"),
                   QStringLiteral("SELECT CO_MOVIMENTACAO || ' - ' || DE_MOVIMENTACAO FROM SFGTBT07_TIPO_MOVIMENTACAO "
                                  "ORDER BY 1"));
    PreencherLista(Controle<QComboBox>("cmbSaque"),
                   QStringLiteral("SELECT CO_SAQUE || ' - ' || DE_SAQUE FROM SFGTBT06_MOTIVO_SAQUE WHERE CO_SAQUE "
                                  "IN ('01', '02', '03', '04') ORDER BY 1"));
}

void TfrmFuncionarios::DefinirEmpresa(const TRecArvore &linha)
{
    m_empresa = linha;
    TEmpresa empresa;
    empresa.LocalizarEmpresa(linha.TipoInscricao, linha.Inscricao);
    // A failed lookup (Fim) leaves the employer's name empty.
    m_nomeEmpresa = empresa.Fim() ? QString() : empresa.RazaoSocial.trimmed();
}

bool TfrmFuncionarios::Carregar(const TRecArvore &linha)
{
    DefinirEmpresa(linha);
    m_trabalhador = std::make_unique<TTrabalhador>();
    // The PIS is padded to 11 digits for the lookup: 1234567890 gives "01234567890".
    const QString pis = QStringLiteral("%1").arg(linha.PIS, 11, 10, QLatin1Char('0'));
    // False when the lookup fails or ends past the last record.
    return m_trabalhador->LocalizarVinculoTrabalhador(linha.TipoInscricao, QString::number(linha.Inscricao),
                                                      linha.DataAdmissao, linha.Categoria, pis) &&
           !m_trabalhador->Fim();
}

bool TfrmFuncionarios::HabilitarAoRecusar(const QString &campo) const
{
    // Only the pension value is enabled by Recusar, because MudarTipoPensao disables it whenever
    // no type is chosen.
    return campo == QLatin1String("edtValorPensao");
}

void TfrmFuncionarios::TravarChave()
{
    // The bond's key fields are locked in alteration and enabled otherwise; in consultation the
    // disabled pages still keep them from being typed.
    for (const char *nome : {"edtPisPasep", "cmbCategoria", "dtAdmissao", "dtOpcao"})
        findChild<QWidget *>(QLatin1String(nome))->setEnabled(ModoCadastro != 1);
}

void TfrmFuncionarios::EscreverEmpresa()
{
    const QString texto = RotuloEmpresa(m_empresa.TipoInscricao, m_empresa.Inscricao, m_nomeEmpresa);
    Controle<QLabel>("LblEmpresa")->setText(texto);
    // The same label text, trimmed, on the second page.
    Controle<QLabel>("lblInsc_Razao2")->setText(texto.trimmed());
}

void TfrmFuncionarios::MostrarRegistro()
{
    TravarChave();
    EscreverEmpresa();
    PreencherListas();
    Controle<QLabel>("lblPIS_Nome")->clear();
    // A new entry has no record to copy: the vacancy choice is cleared, the first page shown and
    // the focus put in the PIS.
    if (ModoCadastro == 0) {
        Controle<QComboBox>("cmbVagas")->setCurrentIndex(-1);
        Paginas()->setCurrentIndex(0);
        Controle<QLineEdit>("edtPisPasep")->setFocus();
        AjustarSaldoBase();
        AjustarRemuneracaoAnterior();
        return;
    }
    PrefixoMensagem = QStringLiteral("40");
    TTrabalhador &t = *m_trabalhador;
    TVinculo &v = t.Vinculo();
    TRescisao &r = v.Rescisao();
    const auto texto = [this](const char *nome, const QString &valor) { Controle<QLineEdit>(nome)->setText(valor); };
    Controle<QLabel>("lblPIS_Nome")->setText(U::FormatarPIS(t.PIS) + QStringLiteral(" - ") + t.Nome);
    texto("edtPisPasep", t.PIS);
    texto("edtCPF", t.CPF);
    texto("edtNome", t.Nome);
    texto("edtCTPS", ComZeros(t.CTPS, 7));
    texto("edtSerie", ComZeros(t.SerieCTPS, 5));
    texto("dtDataNasc", TextoData(t.DataNascimento));
    // Sexo 1 and 2 choose items 0 and 1.
    Controle<QComboBox>("cmbSexo")->setCurrentIndex(t.Sexo - 1);
    EscolherCodigo(Controle<QComboBox>("cmbGrauIns"), t.GrauInstrucao);
    // The type maps straight to the items: 0 blank, 1 CNPJ, 2 CEI.
    Controle<QComboBox>("cmbTipo")->setCurrentIndex(v.TipoInscricaoTomador);
    // A tomador inscription is padded to 14 digits for type 1 and 12 for any other; zero or less
    // leaves the field empty.
    texto("edtInscricao", v.InscricaoTomador > 0
                              ? QStringLiteral("%1").arg(v.InscricaoTomador, v.TipoInscricaoTomador == 1 ? 14 : 12, 10,
                                                         QLatin1Char('0'))
                              : QString());
    EscolherCodigo(Controle<QComboBox>("cmbCategoria"), QString::number(v.Categoria));
    EscolherTexto(Controle<QComboBox>("cmbCBO"), v.CBO);
    // Only "S" chooses "Sim"; any other value chooses "Não".
    Controle<QComboBox>("cmbVagas")
        ->setCurrentIndex(v.ReposicaoVagas.trimmed().toUpper() == QLatin1String("S") ? 0 : 1);
    // The first two characters of the withdrawal code, "01" to "04", choose items 0 to 3.
    Controle<QComboBox>("cmbSaque")->setCurrentIndex(U::TextoParaInteiro(v.CodigoSaque.left(2)) - 1);
    EscolherCodigo(Controle<QComboBox>("cmbMovimentacao"), v.CodigoMovimentacao);
    Controle<QComboBox>("cmbAviso")->setCurrentIndex(v.AvisoPrevio - 1);
    texto("edtHTrab", v.HorasSemanais > 0 ? QString::number(v.HorasSemanais) : QString());
    texto("dtAdmissao", TextoData(v.DataAdmissao));
    texto("dtOpcao", TextoData(v.DataOpcao));
    texto("dtMovimentacao", TextoData(v.DataMovimentacao));
    texto("dtAviso", TextoData(v.DataInicioAviso));
    texto("edtBanco", ComZeros(v.Banco, 3));
    texto("edtAgencia", ComZeros(v.Agencia, 4));
    texto("edtConta", ComZeros(v.Conta, 13));
    texto("dtDissidio", TextoData(r.DataDissidio));
    texto("edtVrDissidio", TextoValor(r.ValorDissidio));
    texto("edtAntResc", TextoValor(r.RemuneracaoAnterior));
    texto("edtRescisao", TextoValor(r.RemuneracaoRescisao));
    texto("EdtAvisoPrevio", TextoValor(r.AvisoPrevio));
    // An origin starting with 'C' puts the stored balance in the read-only bank field; any other
    // origin puts it in the employer's field.
    const bool doBanco = r.OrigemSaldo.startsWith(QLatin1Char('C'));
    texto("EdtSaldoResc", TextoValor(doBanco ? r.SaldoRescisorio : 0.0));
    texto("EdtSaldoRescInfoEmp", TextoValor(doBanco ? 0.0 : r.SaldoRescisorio));
    const QString pensao = r.TipoPensao.trimmed().toUpper();
    Controle<QComboBox>("CmbIndPensao")
        ->setCurrentIndex(pensao == QLatin1String("P")   ? 1
                          : pensao == QLatin1String("V") ? 2
                                                         : 0);
    // Called before the stored amount is written, so its reset to 0,00 for no type cannot
    // overwrite the record's value; the enabled state it sets stays.
    MudarTipoPensao();
    texto("edtValorPensao", TextoValor(r.ValorPensao));
    AjustarSaldoBase();
    AjustarRemuneracaoAnterior();
}

void TfrmFuncionarios::AjustarSaldoBase()
{
    TTrabalhador &t = *m_trabalhador;
    TRescisao &r = t.Vinculo().Rescisao();
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(t.Vinculo().Chave());
    // A new entry never looks for balance accounts.
    const bool existeSaldo = ModoCadastro != 0 && contas.ExisteSaldo();
    auto *banco = Controle<QLineEdit>("EdtSaldoResc");
    auto *empresa = Controle<QLineEdit>("EdtSaldoRescInfoEmp");
    auto *finsResc = Controle<QPushButton>("btnFinsResc");
    // A balance applies only outside new entry, with no collective agreement date or value, a
    // movement code other than "I3" and a category other than 5.
    const bool semDissidio = !(r.ValorDissidio > 0) && !(r.DataDissidio > 0);
    const bool comSaldo = ModoCadastro != 0 && semDissidio && t.Vinculo().CodigoMovimentacao != QLatin1String("I3") &&
                          t.Vinculo().Categoria != 5;
    // The balance is the employer's when it applies, its origin does not start with 'C' and no
    // accounts exist; when it applies otherwise it is the bank's and the dialog is enabled; when
    // it does not apply the bank field is zeroed and the employer's field keeps its text, editable
    // only without accounts.
    if (comSaldo && !r.OrigemSaldo.startsWith(QLatin1Char('C')) && !existeSaldo) {
        banco->setText(TextoValor(0.0));
        empresa->setText(TextoValor(r.SaldoRescisorio));
        empresa->setEnabled(true);
        finsResc->setEnabled(false);
    } else if (comSaldo) {
        banco->setText(TextoValor(r.SaldoRescisorio));
        empresa->setText(TextoValor(0.0));
        empresa->setEnabled(false);
        finsResc->setEnabled(true);
    } else {
        banco->setText(TextoValor(0.0));
        empresa->setEnabled(!existeSaldo);
        finsResc->setEnabled(false);
    }
}

void TfrmFuncionarios::AjustarRemuneracaoAnterior()
{
    TDateTime admissao = DataVazia;
    TDateTime movimento = DataVazia;
    // Both dates start empty and are filled from the fields' texts as LerData reads them.
    ConferenciaCadastro::LerData(Controle<QLineEdit>("dtAdmissao")->text(), admissao);
    ConferenciaCadastro::LerData(Controle<QLineEdit>("dtMovimentacao")->text(), movimento);
    auto *anterior = Controle<QLineEdit>("edtAntResc");
    // Admission and movement in the same month leave no previous month: its pay is zeroed and
    // locked.
    const bool mesmoMes = ConferenciaCadastro::MesmoMes(admissao, movimento);
    if (mesmoMes)
        anterior->setText(TextoValor(0.0));
    anterior->setEnabled(!mesmoMes);
}

void TfrmFuncionarios::MudarTipoPensao()
{
    const int tipo = Controle<QComboBox>("CmbIndPensao")->currentIndex();
    auto *valor = Controle<QLineEdit>("edtValorPensao");
    auto *rotulo = findChild<QLabel *>(QStringLiteral("LblValorPensao"));
    valor->setEnabled(tipo > 0);
    if (tipo <= 0) {
        valor->setText(TextoValor(0.0));
        return;
    }
    rotulo->setText(tipo == 1 ? QStringLiteral("Percentual:") : QStringLiteral("Valor:"));
    // A percentage above 100 is reset to 0,00.
    if (tipo == 1 && U::TextoParaValor(valor->text()) > 100)
        valor->setText(TextoValor(0.0));
}

void TfrmFuncionarios::NovoTrabalhador(const TRecArvore &empresa)
{
    PrefixoMensagem = QStringLiteral("40");
    // Mode 0 is set before btnAlterarClick, so the frame's handler clears the fields and keeps the
    // new-entry mode instead of moving to alteration.
    ModoCadastro = 0;
    DefinirEmpresa(empresa);
    m_trabalhador = std::make_unique<TTrabalhador>();
    setEnabled(true);
    Paginas()->setEnabled(true);
    LimparCampos();
    PreencherListas();
    btnAlterarClick();
    MostrarRegistro();
}

void TfrmFuncionarios::IniciarAlteracao()
{
    AjustarBotoes(false);
    // Ocorrência Saldo works only on a stored bond, so it is enabled only in alteration.
    Controle<QPushButton>("btnOcorrenciaSaldo")->setEnabled(ModoCadastro == 1);
    Paginas()->setEnabled(true);
    MudarTipoPensao();
    TravarChave();
    if (Paginas()->currentIndex() == 1)
        Controle<QComboBox>("cmbTipo")->setFocus();
    else
        Controle<QLineEdit>("edtNome")->setFocus();
}

void TfrmFuncionarios::btnAlterarClick()
{
    TFramePadrao::btnAlterarClick();
    // The wait cursor lasts while the fields are enabled and the focus set.
    const UtilitariosTela::TCursorEspera espera;
    IniciarAlteracao();
}

void TfrmFuncionarios::SairPIS()
{
    // Looking up the PIS applies only to a new entry.
    if (ModoCadastro != 0)
        return;
    const QString pis = U::ExtrairDigitos(Controle<QLineEdit>("edtPisPasep")->text());
    if (pis.isEmpty())
        return;
    TTrabalhador armazenado;
    if (!armazenado.LocalizarPIS(pis) || armazenado.Fim())
        return;
    bool digitado = false;
    // Separators left by the masks are removed first, so an untouched masked field does not count
    // as typed; any typed field asks before it is overwritten.
    for (const char *nome : {"edtNome", "cmbGrauIns", "edtCTPS", "edtSerie", "dtDataNasc", "edtCPF"}) {
        QString texto = Campos().value(QLatin1String(nome));
        texto.remove(QRegularExpression(QStringLiteral("[/.\\- ]")));
        digitado = digitado || !texto.isEmpty();
    }
    if (digitado && !Confirmar(QStringLiteral("0453"), false))
        return;
    // The category is cleared so the user chooses it for the new bond.
    Controle<QComboBox>("cmbCategoria")->setCurrentIndex(-1);
    TTrabalhador &t = *m_trabalhador;
    t.Nome = armazenado.Nome;
    t.PIS = armazenado.PIS;
    t.GrauInstrucao = armazenado.GrauInstrucao;
    t.CTPS = armazenado.CTPS;
    t.SerieCTPS = armazenado.SerieCTPS;
    t.Sexo = armazenado.Sexo;
    t.DataNascimento = armazenado.DataNascimento;
    t.CPF = armazenado.CPF;
    Controle<QLineEdit>("edtNome")->setText(t.Nome);
    Controle<QLineEdit>("edtCTPS")->setText(ComZeros(t.CTPS, 7));
    Controle<QLineEdit>("edtSerie")->setText(ComZeros(t.SerieCTPS, 5));
    Controle<QLineEdit>("edtCPF")->setText(t.CPF);
    Controle<QLineEdit>("dtDataNasc")->setText(TextoData(t.DataNascimento));
    Controle<QComboBox>("cmbSexo")->setCurrentIndex(t.Sexo - 1);
    EscolherCodigo(Controle<QComboBox>("cmbGrauIns"), t.GrauInstrucao);
    Controle<QComboBox>("cmbAviso")->setCurrentIndex(-1);
    Controle<QComboBox>("cmbSaque")->setCurrentIndex(-1);
}

bool TfrmFuncionarios::ValidarTela()
{
    TTrabalhador &t = *m_trabalhador;
    TVinculo &v = t.Vinculo();
    v.TipoInscricao = m_empresa.TipoInscricao;
    v.Inscricao = m_empresa.Inscricao;
    // The third argument is true only in alteration.
    const TDigitacaoTrabalhador digitacao = CamposDigitados::CopiarTrabalhador(t, Campos(), ModoCadastro == 1);
    const TFalhaCadastro falha = ConferenciaCadastro::Trabalhador(t, digitacao);
    // Recusar always returns false, so the result is true only when no check failed.
    return !falha.Falhou() || Recusar(falha);
}

void TfrmFuncionarios::FimEdicao()
{
    // The frame's save handler sets consultation and releases the main window.
    TFramePadrao::btnSalvarClick();
    Paginas()->setEnabled(false);
    TravarChave();
}

void TfrmFuncionarios::SalvarNovo()
{
    TTrabalhador &t = *m_trabalhador;
    if (!Confirmar(QStringLiteral("0146"), true))
        return;
    try {
        // A false from Incluir shows t.Mensagem as a code; an exception shows it too, or a generic
        // code when it is empty.
        if (!GravacaoVinculo::Incluir(t)) {
            Mensagem(t.Mensagem, static_cast<int>(TTipoDialogo::Informacao));
            return;
        }
    } catch (const EErro &) {
        Mensagem(t.Mensagem.isEmpty() ? QStringLiteral("0144") : t.Mensagem,
                 static_cast<int>(TTipoDialogo::Informacao));
        return;
    }
    // The editor leaves editing only after the bond is stored; on failure the user keeps typing.
    FimEdicao();
    TfrmPrincipal *principal = TfrmPrincipal::Instancia();
    if (!principal)
        return;
    TArvore &arvore = principal->Registros();
    const TChaveVinculo chave = t.Vinculo().Chave();
    arvore.IncluirVinculo(chave, t.Nome);
    // A worker already stored had his name rewritten: every line of his bonds shows it.
    arvore.AlterarTrabalhador(chave.PIS, t.Nome);
    // The new bond is found by its key after sorting, so the selection follows it to its sorted
    // place.
    arvore.Ordenar();
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("40"), 0);
    if (arvore.LocalizarChave(chave.TipoInscricao, chave.Categoria, QStringLiteral("F"), chave.DataAdmissao, chave.PIS,
                              chave.Inscricao))
        principal->Selecionar(arvore.Atual().No);
}

void TfrmFuncionarios::SalvarAlteracao()
{
    TTrabalhador &t = *m_trabalhador;
    // A balance apart from the bank's accounts is looked at again before it is stored.
    if (Controle<QPushButton>("btnFinsResc")->isEnabled() &&
        SaldoVinculo::DifereDasContas(t.Vinculo().Rescisao().SaldoRescisorio, t.Vinculo().Chave()) &&
        Confirmar(QStringLiteral("0414"), true)) {
        // When the user agrees, saving stops: alteration resumes on the second page with the
        // accounts dialog open.
        btnAlterarClick();
        Paginas()->setCurrentIndex(1);
        btnFinsRescClick();
        return;
    }
    // Complements do not stand beside a collective agreement: they go only when the user agrees.
    const bool complementos = GravacaoVinculo::ApagaComplementos(t);
    if (!Confirmar(complementos ? QStringLiteral("0371") : QStringLiteral("0147"), !complementos))
        return;
    if (!GravacaoVinculo::Alterar(t, complementos)) {
        Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
        return;
    }
    FimEdicao();
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("40"), 1);
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia()) {
        principal->Registros().AlterarTrabalhador(t.Vinculo().PIS, t.Nome);
        principal->ReselecionarLinha();
    }
}

void TfrmFuncionarios::btnSalvarClick()
{
    // Moving the focus first makes the field being typed finish its editing, so its
    // editingFinished handlers run before Campos reads it.
    BotaoSalvar()->setFocus();
    const UtilitariosTela::TCursorEspera espera;
    if (!ValidarTela())
        return;
    if (ModoCadastro == 0)
        SalvarNovo();
    else
        SalvarAlteracao();
}

void TfrmFuncionarios::btnCancelarClick()
{
    // The pages are disabled before the frame's cancel selects the line again.
    Paginas()->setEnabled(false);
    TFramePadrao::btnCancelarClick();
    TravarChave();
}

void TfrmFuncionarios::btnFinsRescClick()
{
    auto *banco = Controle<QLineEdit>("EdtSaldoResc");
    double atual = 0.0;
    // An unreadable text leaves the current balance at 0.
    U::LerValorDigitado(banco->text(), atual);
    TfrmSaldoFinsRescisorios dialogo(m_trabalhador->Vinculo().Chave(), atual, this);
    QString mensagem;
    if (!dialogo.Carregar(mensagem)) {
        Mensagem(mensagem, static_cast<int>(TTipoDialogo::Erro));
        return;
    }
    // The chosen balance is written only when the dialog is accepted.
    if (dialogo.exec() == QDialog::Accepted)
        banco->setText(TextoValor(dialogo.SaldoEscolhido()));
}

void TfrmFuncionarios::btnOcorrenciaSaldoClick()
{
    TTrabalhador &t = *m_trabalhador;
    TfrmOcorrenciaSaldo janela(t.Vinculo().Chave(), U::FormatarPIS(t.PIS) + QStringLiteral(" - ") + t.Nome, this);
    QString mensagem;
    if (!janela.Carregar(mensagem)) {
        // The code "0092" is shown as information, any other as an error.
        const bool semContas = mensagem == QLatin1String("0092");
        Mensagem(mensagem, static_cast<int>(semContas ? TTipoDialogo::Informacao : TTipoDialogo::Erro));
        return;
    }
    janela.exec();
}

void TfrmFuncionarios::btnExcluirClick()
{
    ExcluirVinculo();
}

bool TfrmFuncionarios::ExcluirVinculo()
{
    const UtilitariosTela::TCursorEspera espera;
    TfrmPrincipal *principal = TfrmPrincipal::Instancia();
    const TRecArvore *linha = principal ? principal->LinhaSelecionada() : nullptr;
    // Works on the main window's selected line, which must be a bond.
    if (!linha || !linha->EhVinculo())
        return false;
    // Copied so its key is still at hand for RemoverVinculo after the store changes.
    const TRecArvore vinculo = *linha;
    // A closed or processed bond gets its own confirmation; both default to Não.
    const bool fechado = vinculo.Estado == EstadoMovimento::Fechado || vinculo.Estado == EstadoMovimento::Processado;
    if (!Confirmar(fechado ? QStringLiteral("0445") : QStringLiteral("0036"), false))
        return false;
    try {
        // A false from Excluir becomes an exception, so both failures share one message and
        // re-enable the window.
        if (!m_trabalhador->Excluir(false))
            throw EBancoDados(m_trabalhador->Mensagem);
    } catch (const EErro &) {
        Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
        principal->HabilitarJanela(true);
        return false;
    }
    principal->Registros().RemoverVinculo(vinculo.Chave());
    TUtilitarios::MostrarMensagemOperacao(QStringLiteral("40"), 2);
    // The tree's current line after the removal becomes the selection.
    principal->Selecionar(principal->Registros().Atual().No);
    principal->HabilitarJanela(true);
    return true;
}
