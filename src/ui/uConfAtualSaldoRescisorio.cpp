#include "uConfAtualSaldoRescisorio.h"

#include "uProgImporta.h"
#include "uResultadoCarga.h"
#include "unDialogos.h"
#include "unInconsistencia.h"
#include "unPastas.h"
#include "unUtilitarios.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

const QString kPrefixo = QStringLiteral("CT");

QTableWidgetItem *Celula(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString Inscricao(const TChaveVinculo &c)
{
    const QString numero = QStringLiteral("%1").arg(c.Inscricao, c.TipoInscricao == 2 ? 12 : 14, 10, QLatin1Char('0'));
    return c.TipoInscricao == 2
               ? numero
               : QStringLiteral("%1.%2.%3/%4-%5")
                     .arg(numero.mid(0, 2), numero.mid(2, 3), numero.mid(5, 3), numero.mid(8, 4), numero.mid(12, 2));
}

} // namespace

TfrmConfAtualSaldoRescisorio::TfrmConfAtualSaldoRescisorio(QList<TContaCarga> contas, QWidget *pai)
    : QDialog(pai), m_contas(std::move(contas))
{
    setObjectName(QStringLiteral("frmConfAtualSaldoRescisorio"));
    setWindowTitle(QStringLiteral("Confirmação de Atualização de Saldo Rescisório"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *atencao = new QLabel(QStringLiteral("Atenção:"), this);
    QFont negrito = atencao->font();
    negrito.setBold(true);
    atencao->setFont(negrito);
    layout->addWidget(atencao);
    layout->addWidget(
        new QLabel(QStringLiteral("Os trabalhadores relacionados abaixo encontram-se com movimento Fechado ou "
                                  "Participando."),
                   this));
    layout->addWidget(
        new QLabel(QStringLiteral("Selecione o(s) trabalhador(es) para atualizar o saldo rescisório."), this));

    m_grade = new QTableWidget(static_cast<int>(m_contas.size()), 6, this);
    m_grade->setObjectName(QStringLiteral("GridTrabalhadores"));
    m_grade->setHorizontalHeaderLabels({QString(), QStringLiteral("Inscrição"), QStringLiteral("PIS/PASEP"),
                                        QStringLiteral("Nome"), QStringLiteral("Admissão"),
                                        QStringLiteral("Categoria")});
    m_grade->verticalHeader()->hide();
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < m_contas.size(); ++i) {
        const TContaCarga &c = m_contas[i];
        auto *marca = new QTableWidgetItem();
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        marca->setCheckState(Qt::Unchecked);
        m_grade->setItem(i, 0, marca);
        m_grade->setItem(i, 1, Celula(Inscricao(c.Chave)));
        m_grade->setItem(i, 2, Celula(QStringLiteral("%1").arg(c.Chave.PIS, 11, 10, QLatin1Char('0'))));
        m_grade->setItem(i, 3, Celula(c.Nome));
        m_grade->setItem(i, 4, Celula(Datas::Formatar(c.Chave.DataAdmissao, QStringLiteral("dd/MM/yyyy"))));
        m_grade->setItem(i, 5, Celula(QStringLiteral("%1").arg(c.Chave.Categoria, 2, 10, QLatin1Char('0'))));
    }
    m_grade->resizeColumnsToContents();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grade);

    auto *botoes = new QHBoxLayout();
    m_selecionarTodas = new QPushButton(QStringLiteral("&Selecionar Todas"), this);
    m_selecionarTodas->setObjectName(QStringLiteral("btnSelecionarTodas"));
    m_salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    m_salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(m_selecionarTodas);
    botoes->addStretch();
    botoes->addWidget(m_salvar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(m_selecionarTodas, &QPushButton::clicked, this, &TfrmConfAtualSaldoRescisorio::SelecionarTodas);
    connect(m_salvar, &QPushButton::clicked, this, &TfrmConfAtualSaldoRescisorio::Salvar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 360);
}

void TfrmConfAtualSaldoRescisorio::Marcar(int linha, bool marcada)
{
    if (QTableWidgetItem *item = m_grade->item(linha, 0))
        item->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
}

bool TfrmConfAtualSaldoRescisorio::Marcada(int linha) const
{
    const QTableWidgetItem *item = m_grade->item(linha, 0);
    return item && item->checkState() == Qt::Checked;
}

void TfrmConfAtualSaldoRescisorio::SelecionarTodas()
{
    for (int i = 0; i < m_grade->rowCount(); ++i)
        Marcar(i, true);
}

void TfrmConfAtualSaldoRescisorio::Salvar()
{
    QList<TContaCarga> marcadas;
    for (int i = 0; i < m_contas.size(); ++i)
        if (Marcada(i))
            marcadas.append(m_contas[i]);
    if (marcadas.isEmpty()) {
        TUtilitarios::MostrarMensagem(kPrefixo + QStringLiteral("0230"), TTipoDialogo::Informacao);
        return;
    }
    if (Dialogos().Mostrar(QStringLiteral("Confirmar dados?"), TTipoDialogo::Confirmacao, 0, Botao::SimNao) !=
        Resposta::Sim)
        return;
    QString mensagem;
    if (!TArqCargaSaldo::ConfirmarContas(marcadas, mensagem)) {
        // Nothing was stored: the window stays for another try, and says so.
        TTipoDialogo tipo = TTipoDialogo::Erro;
        const QString texto = TUtilitarios::TextoMensagem(kPrefixo + mensagem, tipo);
        Dialogos().Mostrar(texto + QStringLiteral("\nNenhum saldo foi atualizado."), tipo, 0, Botao::Ok);
        return;
    }
    m_gravou = true;
    accept();
}

// ------------------------------------------------------------------------------ the command

TDialogoArquivoSaldo::TDialogoArquivoSaldo(QWidget *pai) : QFileDialog(pai)
{
    setObjectName(QStringLiteral("dlgArquivoSaldo"));
    setWindowTitle(QStringLiteral("Selecione o arquivo de Saldo Rescisório para importação"));
    // The bank's file comes as .KD; the envelope's name ends in .KDF.
    setNameFilter(QStringLiteral("Arquivo de Saldo Rescisório (*.KDF *.KD *.kdf *.kd)"));
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setOption(QFileDialog::DontUseNativeDialog);
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos/Saldo Rescisorio"));
    Pastas::CriarPasta(pasta);
    setDirectory(pasta);
}

QString TDialogoArquivoSaldo::Escolher(QWidget *pai)
{
    TDialogoArquivoSaldo dialogo(pai);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

namespace
{

// What the user is told when the load is over.
void InformarResultado(QWidget *pai, const TfrmProgImporta &progresso, const TCargaSaldo &carga)
{
    if (progresso.ErroInesperado())
        return;
    // A cancel that came after the last record left a complete load: only a stop midway says so.
    if (carga.Interrompida) {
        TUtilitarios::MostrarMensagem(kPrefixo + QStringLiteral("0492"), TTipoDialogo::Aviso);
        return;
    }
    if (progresso.Sucesso()) {
        TUtilitarios::MostrarMensagem(kPrefixo + QStringLiteral("0253"), TTipoDialogo::Informacao);
        return;
    }
    if (InformarMensagemInexistente(carga.Mensagem))
        return;
    const bool algoGravado = carga.Mensagem == QLatin1String("0253");
    if (!carga.Mensagem.isEmpty())
        TUtilitarios::MostrarMensagem(kPrefixo + carga.Mensagem,
                                      algoGravado ? TTipoDialogo::Informacao : TTipoDialogo::Erro);
    if (carga.Achados == 0)
        return;
    OferecerRelatorioInconsistencias(pai, kPrefixo + QStringLiteral("0209"), TInconsistencia::ArquivoSaldos);
}

} // namespace

bool CarregarSaldoRescisorio(QWidget *pai, const std::function<QString(QWidget *)> &escolher)
{
    const QString arquivo = escolher ? escolher(pai) : TDialogoArquivoSaldo::Escolher(pai);
    if (arquivo.trimmed().isEmpty())
        return false;
    TCargaSaldo carga;
    carga.Arquivo = arquivo;
    TfrmProgImporta progresso(pai);
    progresso.Preparar(2, QStringLiteral("Importação de Arquivo de Saldo Rescisório"),
                       {QStringLiteral("Acessando Zevnet"), QStringLiteral("Validando Informações"),
                        QStringLiteral("Incluindo informações na base")});
    progresso.Executar(carga);
    InformarResultado(pai, progresso, carga);
    bool mudou = carga.ContasGravadas > 0 || carga.AlteracoesCriadas;
    // The accounts held back are offered even after a stop midway: those were read already.
    if (!carga.ContasRetidas.isEmpty()) {
        TfrmConfAtualSaldoRescisorio confirmacao(carga.ContasRetidas, pai);
        confirmacao.exec();
        mudou = mudou || confirmacao.Gravou();
    }
    return mudou;
}
