/*
 * Builds and runs the worker's balance-complement page: three tabs of competence grids, one per
 * complement number, beside read-only totals of the rescission balance. Carregar takes a tree row
 * and resolves the employer and worker labels, then MostrarRegistro lists the complements under
 * the row's link key and fills the grids and totals. Adicionar and btnExcluirClick write through
 * GravacaoComplemento and then call MostrarRegistro to refresh. The tab showing chooses both the
 * complement number written and the message prefix, both taken from the Paginas3 table, with
 * MudarPagina keeping PrefixoMensagem and the delete button in step.
 */
#include "uDadosComplementares.h"

#include "uAdicionarCompetencia.h"
#include "uPrincipal.h"
#include "unEmpresa.h"
#include "unGravacaoComplemento.h"
#include "unRescisao.h"
#include "unTComplementoSaldo.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace
{

using U = TUtilitarios;

// One complement tab: its title, the grid's object name, the message-code prefix used while it
// shows, and the object name of its total field.
struct TPaginaComplemento {
    const char *titulo;
    const char *grade;
    const char *prefixo;
    const char *total;
};
// Entry order is the complement number minus one: tab index i is Paginas3[i], Grade(n) reads entry
// n-1, and the stored number is the tab index plus one.
const TPaginaComplemento Paginas3[] = {
    {"Não Recolhidos", "grdNRecolhida", "43", "EdtTotNRecolhida"},
    {"Recolhidos e Não Processados", "grdNProcessada", "44", "EdtTotNProcessada"},
    {"Recolhidos e Não Individualizados", "grdNIndividualizada", "45", "EdtTotNIndividualizada"},
};

// Cells are selectable but not editable, since ItemIsEditable is left out of the flags.
QTableWidgetItem *Celula(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TfrmDadosComplementares::TfrmDadosComplementares(QWidget *pai)
    : TFramePadrao(QStringLiteral("frmDadosComplementares"), QStringLiteral("Complemento de Saldo do Trabalhador"),
                   pai),
      m_complemento(std::make_unique<TComplementoSaldo>())
{
    QGridLayout *pagina = NovaPagina(QStringLiteral("tsComplemento"), QStringLiteral("Com&plemento Saldo"));
    QGridLayout *identificacao = NovoGrupo(pagina, QStringLiteral("Identificação"), 0, 0);
    for (const char *nome : {"lblInsc_Razao", "lblCPF_NOME"}) {
        auto *rotulo = new QLabel(identificacao->parentWidget());
        rotulo->setObjectName(QLatin1String(nome));
        identificacao->addWidget(rotulo, identificacao->rowCount(), 0, 1, 2);
    }
    m_grades = new QTabWidget(pagina->parentWidget());
    m_grades->setObjectName(QStringLiteral("pgcComplementos"));
    // Grids are added as tabs in table order, so a tab index and its Paginas3 entry always agree.
    for (const TPaginaComplemento &p : Paginas3) {
        auto *grade = new QTableWidget(0, 3, m_grades);
        grade->setObjectName(QLatin1String(p.grade));
        grade->setHorizontalHeaderLabels({QStringLiteral("Mês da Competência"), QStringLiteral("Valor da Remuneração"),
                                          QStringLiteral("Valor FGTS Trabalhador")});
        grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grade->verticalHeader()->setVisible(false);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grades->addTab(grade, QString::fromUtf8(p.titulo));
    }
    pagina->addWidget(m_grades, 1, 0);
    QGridLayout *valores = NovoGrupo(pagina, QString(), 2, 0);
    // Each value field is read-only and takes the next row; MostrarRegistro and the Paginas3
    // totals find these fields again by object name.
    const auto valor = [this, valores](const char *rotulo, const char *nome) {
        QLineEdit *campo = Valor(valores, QString::fromUtf8(rotulo), QLatin1String(nome), valores->rowCount());
        campo->setReadOnly(true);
        return campo;
    };
    valor("Saldo Base para Fins Rescisórios + JAM atualizado:", "EdtSaldoResc");
    valor("Total de Depósitos + JAM não Recolhidos:", "EdtTotNRecolhida");
    valor("Total de Depósitos + JAM Recolhidos e não Processados:", "EdtTotNProcessada");
    valor("Total de Depósitos + JAM Recolhidos e não Individualizados:", "EdtTotNIndividualizada");
    valor("Total Depósito + JAM da TORV:", "edtTotalDepositoTORC");
    valor("Total do Saldo Base para Fins Rescisórios :", "edtTotSaldoResc");
    auto *nota = new QLabel(QStringLiteral("Para o fechamento o valor do saldo base para fins rescisórios será "
                                           "corrigido até a data de recolhimento e acrescido dos depósitos + JAM da "
                                           "TORV"),
                            valores->parentWidget());
    nota->setObjectName(QStringLiteral("lblInfComplemento"));
    nota->setWordWrap(true);
    valores->addWidget(nota, valores->rowCount(), 0, 1, 2);
    pagina->setRowStretch(1, 1);

    auto *adicionar = BotaoExtra(QStringLiteral("&Novo Complemento"), QStringLiteral("btnAdicionar"));
    connect(adicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    // The alter button is relabelled "Simulação"; btnAlterarClick passes it on to the main
    // window's Simular.
    BotaoAlterar()->setText(QStringLiteral("&Simulação"));
    connect(m_grades, &QTabWidget::currentChanged, this, [this] { MudarPagina(); });
    // The competence dialog is reached through m_dialogo; it yields true only when the dialog is
    // accepted.
    m_dialogo = [this](TComplementoSaldo &complemento, const QString &prefixo) {
        TfrmAdicionarCompetencia dialogo(complemento, prefixo, this);
        return dialogo.exec() == QDialog::Accepted;
    };
    // Sets the prefix and the delete button for the first tab before any row is loaded.
    MudarPagina();
}

TfrmDadosComplementares::~TfrmDadosComplementares() = default;

QTableWidget *TfrmDadosComplementares::Grade(int numero) const
{
    // numero is 1-based and must be 1 to 3; the grid is found by its object name.
    return findChild<QTableWidget *>(QLatin1String(Paginas3[numero - 1].grade));
}

void TfrmDadosComplementares::MudarPagina()
{
    PrefixoMensagem = QLatin1String(Paginas3[m_grades->currentIndex()].prefixo);
    // Delete is enabled only when the showing tab has rows and the row's Estado is below 2.
    BotaoExcluir()->setEnabled(Grade(m_grades->currentIndex() + 1)->rowCount() > 0 && m_linha.Estado < 2);
}

void TfrmDadosComplementares::Carregar(const TRecArvore &linha)
{
    m_linha = linha;
    TEmpresa empresa;
    // The trade name is used only when the lookup found the employer; otherwise the label carries
    // no name.
    empresa.LocalizarEmpresa(linha.TipoInscricao, linha.Inscricao);
    m_empresa =
        RotuloEmpresa(linha.TipoInscricao, linha.Inscricao, empresa.Fim() ? QString() : empresa.RazaoSocial.trimmed());
    // The PIS is zero-padded to 11 digits, e.g. 1234567890 becomes "01234567890", before lookup
    // and formatting.
    const QString pis = QStringLiteral("%1").arg(linha.PIS, 11, 10, QLatin1Char('0'));
    TTrabalhador trabalhador;
    trabalhador.LocalizarPIS(pis);
    m_trabalhador = U::FormatarPIS(pis) + QStringLiteral(" - ") + (trabalhador.Fim() ? QString() : trabalhador.Nome);
    MostrarRegistro();
}

// Deposit plus JAM of the previous, rescission and notice parcels, e.g. (100+5)+(200+10)+(50+2) =
// 367.
double TfrmDadosComplementares::TotalTorv()
{
    const TRescisao &r = m_complemento->Rescisao();
    double total = 0.0;
    for (const TParcelaRescisao *p : {&r.ParcelaAnteriorRescisao, &r.ParcelaRescisao, &r.ParcelaAvisoPrevio})
        total += p->Deposito + p->Jam;
    return total;
}

void TfrmDadosComplementares::MostrarRegistro()
{
    for (const TPaginaComplemento &p : Paginas3)
        Controle<QLineEdit>(p.total)->setText(TextoValor(0.0));
    Controle<QLabel>("lblInsc_Razao")->setText(m_empresa);
    Controle<QLabel>("lblCPF_NOME")->setText(m_trabalhador);
    // A fresh object on each refresh, so nothing from the last listing or rescission carries over.
    m_complemento = std::make_unique<TComplementoSaldo>();
    m_complemento->DefinirChave(m_linha.Chave());
    double totais[3] = {0.0, 0.0, 0.0};
    for (int numero = 1; numero <= 3; ++numero)
        Grade(numero)->setRowCount(0);
    if (m_complemento->ListarPorVinculo()) {
        for (m_complemento->Primeiro(); !m_complemento->Fim(); m_complemento->Proximo()) {
            const int numero = m_complemento->NumeroComplemento.toInt();
            // Complement numbers outside 1 to 3 have no grid, so they appear nowhere and add to no
            // total.
            if (numero < 1 || numero > 3)
                continue;
            QTableWidget *grade = Grade(numero);
            const int linha = grade->rowCount();
            grade->insertRow(linha);
            // Competence shown as "MM/YYYY", e.g. Mes "3" and Ano "2020" give "03/2020";
            // btnExcluirClick reads it back by position.
            grade->setItem(linha, 0,
                           Celula(m_complemento->Mes.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') +
                                  m_complemento->Ano.rightJustified(4, QLatin1Char('0'))));
            grade->setItem(linha, 1, Celula(TextoValor(m_complemento->Remuneracao)));
            grade->setItem(linha, 2, Celula(TextoValor(m_complemento->Deposito)));
            // A tab's total sums only the FGTS deposit column, not the remuneration.
            totais[numero - 1] += m_complemento->Deposito;
        }
    }
    for (int i = 0; i < 3; ++i)
        Controle<QLineEdit>(Paginas3[i].total)->setText(TextoValor(totais[i]));
    BotaoAlterar()->setEnabled(m_linha.Estado == EstadoMovimento::Participando);
    const bool fechado = m_linha.Estado == EstadoMovimento::Fechado || m_linha.Estado == EstadoMovimento::Processado;
    TRescisao &r = m_complemento->Rescisao();
    // The TORV total counts only for closed or processed rows; otherwise it is zero and hidden
    // with its buddy label, and the note shows instead.
    const double torv = fechado ? TotalTorv() : 0.0;
    auto *totalTorv = Controle<QLineEdit>("edtTotalDepositoTORC");
    totalTorv->setText(TextoValor(torv));
    totalTorv->setVisible(fechado);
    for (QLabel *rotulo : findChildren<QLabel *>())
        if (rotulo->buddy() == totalTorv)
            rotulo->setVisible(fechado);
    Controle<QLabel>("lblInfComplemento")->setVisible(!fechado);
    // A positive ValorDissidio replaces balance plus JAM: with 0, 1000 and 50 the base is 1050,
    // and the grand total with 200 complement and 367 TORV is 1617.
    const double saldo = r.ValorDissidio > 0 ? r.ValorDissidio : r.SaldoRescisorio + r.JamSaldoRescisorio;
    Controle<QLineEdit>("EdtSaldoResc")->setText(TextoValor(saldo));
    Controle<QLineEdit>("edtTotSaldoResc")->setText(TextoValor(r.DepositoComplementoSaldo + saldo + torv));
    // Once closed or processed, no new complement can be added.
    findChild<QPushButton *>(QStringLiteral("btnAdicionar"))->setEnabled(!fechado);
    // The grids were just refilled, so the delete button's state is worked out again.
    MudarPagina();
}

bool TfrmDadosComplementares::Adicionar()
{
    // The main window may be absent; voltar and the later calls check for null first.
    TfrmPrincipal *principal = TfrmPrincipal::Instancia();
    const auto voltar = [principal] {
        if (principal)
            principal->Arvore()->setFocus();
    };
    m_complemento->DefinirChave(m_linha.Chave());
    // A non-empty answer is a message code refusing the insertion; the error is shown and focus
    // goes back to the tree.
    const QString permissao = GravacaoComplemento::Permissao(*m_complemento);
    if (!permissao.isEmpty()) {
        Mensagem(permissao, static_cast<int>(TTipoDialogo::Erro));
        voltar();
        return false;
    }
    // The tab showing decides which complement number the new competence is stored under.
    m_complemento->NumeroComplemento = QString::number(m_grades->currentIndex() + 1);
    // A cancelled dialog returns false with no message.
    if (!m_dialogo(*m_complemento, PrefixoMensagem))
        return false;
    if (!GravacaoComplemento::Incluir(*m_complemento)) {
        // Code "0372" is shown with the tab's prefix, the competence and DataEdital as arguments;
        // any other failure shows "0144".
        if (m_complemento->Mensagem == QLatin1String("0372"))
            TUtilitarios::MostrarMensagem(PrefixoMensagem + QStringLiteral("0372"), TTipoDialogo::Erro, 0,
                                          m_complemento->Mes + QLatin1Char('/') + m_complemento->Ano +
                                              QLatin1Char('|') + U::DataParaTexto(DataEdital));
        else
            Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
        return false;
    }
    // Kept before refreshing, because MostrarRegistro ends in MudarPagina, which assigns
    // PrefixoMensagem again.
    const QString prefixo = PrefixoMensagem;
    MostrarRegistro();
    TUtilitarios::MostrarMensagem(prefixo + QStringLiteral("0078"), TTipoDialogo::Informacao);
    if (principal)
        principal->HabilitarJanela(true);
    return true;
}

void TfrmDadosComplementares::btnAlterarClick()
{
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
        principal->Simular();
}

void TfrmDadosComplementares::btnExcluirClick()
{
    QTableWidget *grade = Grade(m_grades->currentIndex() + 1);
    // Only the competence the user chose goes: none chosen, none deleted.
    const int linha = grade->currentRow();
    // Both an empty grid and a grid without a selected row give message "0290" and delete nothing.
    if (grade->rowCount() == 0 || linha < 0 || grade->selectedItems().isEmpty()) {
        Mensagem(QStringLiteral("0290"), static_cast<int>(TTipoDialogo::Informacao));
        return;
    }
    if (!Confirmar(QStringLiteral("0036"), false))
        return;
    // The key's Mes and Ano come from the "MM/YYYY" cell text: characters 0-1 and 3-6.
    const QString competencia = grade->item(linha, 0)->text();
    m_complemento->DefinirChave(m_linha.Chave());
    m_complemento->NumeroComplemento = QString::number(m_grades->currentIndex() + 1);
    m_complemento->Mes = competencia.left(2);
    m_complemento->Ano = competencia.mid(3, 4);
    const QString prefixo = PrefixoMensagem;
    if (!GravacaoComplemento::Excluir(*m_complemento)) {
        Mensagem(QStringLiteral("0144"), static_cast<int>(TTipoDialogo::Erro));
    } else {
        TUtilitarios::MostrarMensagem(prefixo + QStringLiteral("0068"), TTipoDialogo::Informacao);
        MostrarRegistro();
    }
    // The main window is re-enabled after either outcome of the deletion.
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
        principal->HabilitarJanela(true);
}
