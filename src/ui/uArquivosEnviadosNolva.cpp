/*
 * Implements the consultation of generated files: a selection dialog for search hits, and a
 * two-page window listing the files and, for one of them, its companies and their workers.
 * Carregar fills m_arquivos through ArquivosGerados::Listar. Each grid row stores its record's
 * index under Indice, so lookups still hold after the user sorts. Opening Details loads the
 * selected file's companies into m_empresas, cached by m_arquivoEmpresas. The Trabalhador tab
 * loads the selected company's workers into m_trabalhadores, cached by m_empresaTrabalhadores.
 * Print, delete, save and search act on these indices. ConsultarArquivosGerados runs the whole
 * window.
 */
#include "uArquivosEnviadosNolva.h"

#include "uGradeConsulta.h"
#include "uLocalizar.h"
#include "uUtilitariosTela.h"
#include "uVisualizarRelatorio.h"
#include "unArvore.h"
#include "unConsultaGuias.h"
#include "unRelatorioArquivosGerados.h"
#include "unUtilitarios.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace
{

namespace A = ArquivosGerados;
using namespace GradeConsulta;
using U = TUtilitarios;
using T = TfrmArquivosEnviadosNolva;

// Put in front of every message code this window shows, so "0299" becomes "AE0299".
const QString kPrefixo = QStringLiteral("AE");
// Tab indices, in the order the constructor adds the pages.
constexpr int kPaginaArquivos = 0;
constexpr int kPaginaDetalhes = 1;
constexpr int kDetalheEmpresa = 0;
constexpr int kDetalheTrabalhador = 1;

// Company grid columns, in the order of the header list given to NovaGrade. ColTipoInscricao is
// filled but hidden.
enum TColunaEmpresa { ColInscricao, ColRazao, ColData, ColTotal, ColBarras, ColRecolhimento, ColTipoInscricao };
// Worker grid columns. Ordem maps them to the report order by position.
enum TColunaTrabalhador { ColPis, ColNomeTrabalhador, ColAdmissao, ColValor };

// The status mark of a file the bank answered: a green tick when accepted, a red cross when not.
QIcon Marca(bool atendido)
{
    // A transparent 16x16 pixmap, so only the disc and its white mark show on the row.
    QPixmap figura(16, 16);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(atendido ? QColor(0x2E, 0x8B, 0x3A) : QColor(0xC6, 0x28, 0x28));
    pintor.drawEllipse(1, 1, 14, 14);
    pintor.setPen(QPen(Qt::white, 2));
    if (atendido) {
        pintor.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    } else {
        pintor.drawLine(QPointF(5, 5), QPointF(11, 11));
        pintor.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    return QIcon(figura);
}

QString Data(TDateTime data)
{
    // An empty date gives an empty cell instead of a formatted zero date.
    return Datas::Vazia(data) ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

QLineEdit *CampoLeitura(const char *nome, QWidget *pai)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(QLatin1String(nome));
    campo->setReadOnly(true);
    return campo;
}

} // namespace

// ------------------------------------------------------------------------------ selection window

TfrmSelecaoArquivo::TfrmSelecaoArquivo(const QList<TArquivoEncontrado> &arquivos, QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSelecaoArquivo"));
    setWindowTitle(QStringLiteral("Seleção de Arquivo"));
    setModal(true);
    auto *coluna = new QVBoxLayout(this);
    m_grade =
        NovaGrade(QStringLiteral("dbgArquivos"), {QStringLiteral("Arquivo"), QStringLiteral("Protocolo")}, this, 0);
    for (int i = 0; i < arquivos.size(); ++i) {
        const TArquivoEncontrado &a = arquivos[i];
        m_grade->insertRow(i);
        // Each Celula gets its display text, its sort key and the identifier as a tie-break.
        // Indice keeps the position in arquivos, which is what Escolhido returns after a sort.
        auto *tipo = Celula(a.DescricaoTipo, a.DescricaoTipo, a.Identificador);
        tipo->setData(Indice, i);
        m_grade->setItem(i, 0, tipo);
        m_grade->setItem(i, 1, Celula(a.Protocolo, a.Protocolo, a.Identificador));
    }
    m_grade->resizeColumnsToContents();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // Row 0 starts selected, so Ok works without a click.
    SelecionarLinha(m_grade, 0);
    coluna->addWidget(m_grade);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    coluna->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &TfrmSelecaoArquivo::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click goes through the same accept override, so it also needs a selected row.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &TfrmSelecaoArquivo::accept);
    resize(460, 240);
}

void TfrmSelecaoArquivo::accept()
{
    // If Selecionada gives a negative value, the dialog stays open. An accepted dialog therefore
    // always has a chosen index.
    m_escolhido = Selecionada(m_grade);
    if (m_escolhido >= 0)
        QDialog::accept();
}

// ------------------------------------------------------------------------------ the window

TfrmArquivosEnviadosNolva::TfrmArquivosEnviadosNolva(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmArquivosEnviadosNolva"));
    setWindowTitle(QStringLiteral("Consulta de Arquivos Gerados para Envio à NOLVA"));
    setModal(true);
    resize(820, 520);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcArquivos"));

    auto *paginaArquivos = new QWidget(m_paginas);
    paginaArquivos->setObjectName(QStringLiteral("tsControle"));
    auto *colunaArquivos = new QVBoxLayout(paginaArquivos);
    // Column 0 has no title: it holds the status icon drawn by Marca.
    m_gradeArquivos =
        NovaGrade(QStringLiteral("dbgArquivos"),
                  {QString(), QStringLiteral("Tipo"), QStringLiteral("Arquivo"), QStringLiteral("Data de Geração"),
                   QStringLiteral("Nome do Arquivo"), QStringLiteral("Geração"), QStringLiteral("Válido"),
                   QStringLiteral("Protocolo"), QStringLiteral("Identificador"), QStringLiteral("Atendido")},
                  paginaArquivos, T::ColArquivo);
    // Only the mark, the description, the generation date and the name stay visible. The other
    // columns are filled for each row but hidden.
    for (int oculta : {T::ColTipo, T::ColGeracao, T::ColValido, T::ColProtocolo, T::ColIdentificador, T::ColAtendido})
        m_gradeArquivos->setColumnHidden(oculta, true);
    // The filter makes any key press on the file grid hide a tooltip that is showing, such as a
    // row's name or status.
    m_gradeArquivos->installEventFilter(this);
    colunaArquivos->addWidget(m_gradeArquivos);
    m_paginas->addTab(paginaArquivos, QStringLiteral("Controle de Arquivos"));

    auto *paginaDetalhes = new QWidget(m_paginas);
    paginaDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    auto *colunaDetalhes = new QVBoxLayout(paginaDetalhes);
    auto *controle = new QGroupBox(QStringLiteral("Controle de Envio"), paginaDetalhes);
    controle->setObjectName(QStringLiteral("gbControleEnvio"));
    auto *campos = new QGridLayout(controle);
    m_edtArquivo = CampoLeitura("edtArquivo", controle);
    m_edtRecolhimento = CampoLeitura("edtDataRecolhimento", controle);
    m_edtGeracao = CampoLeitura("edtDataGeracao", controle);
    m_edtProtocolo = CampoLeitura("edtProtocolo", controle);
    m_edtCodigoBarras = CampoLeitura("edtCodigoBarras", controle);
    // These labels are members because AbrirDetalhes and AbrirTrabalhadores change their text and
    // visibility for each file type.
    m_lblRecolhimento = new QLabel(QStringLiteral("Data de Recolhimento:"), controle);
    m_lblProtocolo = new QLabel(QStringLiteral("Protocolo:"), controle);
    m_lblProtocolo->setObjectName(QStringLiteral("lblProtocolo"));
    m_lblCodigoBarras = new QLabel(QStringLiteral("Código barra:"), controle);
    // The collection date above the generation date, which moves below it when shown.
    campos->addWidget(new QLabel(QStringLiteral("Arquivo:"), controle), 0, 0);
    campos->addWidget(m_edtArquivo, 0, 1);
    campos->addWidget(m_lblRecolhimento, 1, 0);
    campos->addWidget(m_edtRecolhimento, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Data de Geração:"), controle), 2, 0);
    campos->addWidget(m_edtGeracao, 2, 1);
    campos->addWidget(m_lblProtocolo, 3, 0);
    campos->addWidget(m_edtProtocolo, 3, 1);
    campos->addWidget(m_lblCodigoBarras, 4, 0);
    campos->addWidget(m_edtCodigoBarras, 4, 1);
    colunaDetalhes->addWidget(controle);

    m_detalhes = new QTabWidget(paginaDetalhes);
    m_detalhes->setObjectName(QStringLiteral("pgcDetalhes"));
    auto *paginaEmpresa = new QWidget(m_detalhes);
    paginaEmpresa->setObjectName(QStringLiteral("tsEmpresa"));
    auto *colunaEmpresa = new QVBoxLayout(paginaEmpresa);
    m_gradeEmpresa =
        NovaGrade(QStringLiteral("dbgEmpresa"),
                  {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Data de Processamento"),
                   QStringLiteral("Valor Total"), QStringLiteral("Código de Barras"),
                   QStringLiteral("Data Recolhimento"), QStringLiteral("Tipo Inscrição")},
                  paginaEmpresa, ColInscricao);
    // The type column carries the inscription type only as data; the Inscrição column already
    // shows it formatted.
    m_gradeEmpresa->setColumnHidden(ColTipoInscricao, true);
    colunaEmpresa->addWidget(m_gradeEmpresa);
    m_detalhes->addTab(paginaEmpresa, QStringLiteral("Empresa"));
    auto *paginaTrabalhador = new QWidget(m_detalhes);
    paginaTrabalhador->setObjectName(QStringLiteral("tsTrabalhador"));
    auto *colunaTrabalhador = new QVBoxLayout(paginaTrabalhador);
    m_gradeTrabalhador = NovaGrade(
        QStringLiteral("dbgTrabalhador"),
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Valor")},
        paginaTrabalhador, ColPis);
    colunaTrabalhador->addWidget(m_gradeTrabalhador);
    m_detalhes->addTab(paginaTrabalhador, QStringLiteral("Trabalhador"));
    colunaDetalhes->addWidget(m_detalhes);
    m_paginas->addTab(paginaDetalhes, QStringLiteral("Detalhes"));

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(m_paginas);
    QHBoxLayout *botoes = LinhaDeBotoes(coluna);
    const auto botao = [this, botoes](const QString &texto, const char *nome) {
        return NovoBotao(this, botoes, texto, nome);
    };
    m_localizar = botao(QStringLiteral("&Localizar"), "btnLocalizar");
    m_salvar = botao(QStringLiteral("&Salvar Arquivo"), "btnSalvarArqRescisorio");
    m_imprimir = botao(QStringLiteral("&Imprimir"), "btnImprimir");
    m_excluir = botao(QStringLiteral("Excl&uir"), "btnExcluir");
    m_fechar = botao(QStringLiteral("&Fechar"), "btnFechar");

    connect(m_localizar, &QPushButton::clicked, this, &T::btnLocalizarClick);
    connect(m_salvar, &QPushButton::clicked, this, &T::btnSalvarArqRescisorioClick);
    connect(m_imprimir, &QPushButton::clicked, this, &T::btnImprimirClick);
    connect(m_excluir, &QPushButton::clicked, this, &T::btnExcluirClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_paginas, &QTabWidget::currentChanged, this, &T::MudarPagina);
    connect(m_detalhes, &QTabWidget::currentChanged, this, &T::MudarDetalhe);
    // Opening Details this way runs MudarPagina, which can send the user back to the file page.
    connect(m_gradeArquivos, &QTableWidget::cellDoubleClicked, this,
            [this] { m_paginas->setCurrentIndex(kPaginaDetalhes); });
    connect(m_gradeArquivos, &QTableWidget::itemSelectionChanged, this, &T::AtualizarBotoes);
    // TipoReenvio files have no worker tab (AbrirDetalhes hides it), so a double-click on one of
    // their companies does nothing.
    connect(m_gradeEmpresa, &QTableWidget::cellDoubleClicked, this, [this] {
        const int arquivo = m_arquivoEmpresas;
        if (arquivo >= 0 && m_arquivos[arquivo].TipoArquivo != A::TipoReenvio)
            m_detalhes->setCurrentIndex(kDetalheTrabalhador);
    });
    // Keeps the barcode field on the company under the cursor, whatever the sort.
    connect(m_gradeEmpresa, &QTableWidget::itemSelectionChanged, this, [this] {
        const int empresa = EmpresaSelecionada();
        if (empresa >= 0)
            m_edtCodigoBarras->setText(m_empresas[empresa].CodigoBarras);
    });
    // Column 0 does not sort, the type description sorts with the generation time and the
    // generation time with the type (through each cell's tie-break).
    QHeaderView *titulos = m_gradeArquivos->horizontalHeader();
    // Clicking the status column puts the last real indicator back, so m_colunaOrdem and
    // m_direcaoOrdem only ever hold a sortable column.
    connect(titulos, &QHeaderView::sortIndicatorChanged, this, [this, titulos](int coluna, Qt::SortOrder direcao) {
        if (coluna == ColSituacao) {
            titulos->setSortIndicator(m_colunaOrdem, m_direcaoOrdem);
            return;
        }
        m_colunaOrdem = coluna;
        m_direcaoOrdem = direcao;
    });

    // Chooses the search dialog by where the user is: protocol on the file page, company or worker
    // on Details. Localizar expects its text as LABEL-value.
    Criterio = [this] {
        if (m_paginas->currentIndex() == kPaginaArquivos)
            return DialogoLocalizarProtocolo(1, QStringLiteral("Localizar Arquivo"));
        return m_detalhes->currentIndex() == kDetalheEmpresa ? DialogoLocalizarEmpresa(0)
                                                             : DialogoLocalizarTrabalhador();
    };
    // Returns the position of the chosen hit within arquivos, or -1 when the dialog is cancelled.
    // LocalizarArquivos calls it only when there are two or more hits.
    EscolherArquivo = [this](const QList<TArquivoEncontrado> &arquivos) {
        TfrmSelecaoArquivo selecao(arquivos, this);
        return selecao.exec() == QDialog::Accepted ? selecao.Escolhido() : -1;
    };
}

TfrmArquivosEnviadosNolva::~TfrmArquivosEnviadosNolva() = default;

void TfrmArquivosEnviadosNolva::Mostrar(const QString &codigo, TTipoDialogo tipo, const QString &parametro) const
{
    U::MostrarMensagem(kPrefixo + codigo, tipo, 0, parametro);
}

bool TfrmArquivosEnviadosNolva::eventFilter(QObject *objeto, QEvent *evento)
{
    // The key press still goes on to the base filter, so typing and navigation keep working.
    if (evento->type() == QEvent::KeyPress)
        QToolTip::hideText();
    return QDialog::eventFilter(objeto, evento);
}

// Returns false with Mensagem set when Listar fails. An empty list still clears and refreshes the
// grid, then reports "0310", which ConsultarArquivosGerados shows as information rather than as an
// error.
bool TfrmArquivosEnviadosNolva::Carregar()
{
    if (!A::Listar(m_arquivos, Mensagem))
        return false;
    PreencherArquivos();
    if (m_arquivos.isEmpty()) {
        Mensagem = QStringLiteral("0310");
        return false;
    }
    return true;
}

void TfrmArquivosEnviadosNolva::PreencherArquivos()
{
    QTableWidget *grade = m_gradeArquivos;
    // Sorting is off while rows are added: with it on, each setItem could move the row being
    // filled.
    grade->setSortingEnabled(false);
    grade->setRowCount(0);
    for (int i = 0; i < m_arquivos.size(); ++i) {
        const TArquivoGerado &a = m_arquivos[i];
        const QString geracao = Datas::Formatar(a.DataGeracao, QStringLiteral("dd/MM/yyyy hh:mm:ss,zzz"));
        // An empty generation date sorts as 0 instead of whatever value the empty date holds.
        const double instante = Datas::Vazia(a.DataGeracao) ? 0.0 : a.DataGeracao;
        grade->insertRow(i);
        auto *marca = Celula(QString(), QString());
        // The row remembers its record's index in m_arquivos, so after a sort IndiceDaLinha and
        // Selecionada still lead to the right record.
        marca->setData(Indice, i);
        // Qt::UserRole + 3 holds the identifier, except that the identifier "1" is stored as an
        // empty text.
        marca->setData(Qt::UserRole + 3, a.Identificador == QLatin1String("1") ? QString() : a.Identificador);
        const QString situacao = a.Situacao();
        // A file with no situation gets no icon and no tooltip. Only the exact text "Atendido"
        // gives the green tick; any other text gives the red cross.
        if (!situacao.isEmpty()) {
            marca->setIcon(Marca(situacao == QLatin1String("Atendido")));
            marca->setToolTip(situacao);
        }
        grade->setItem(i, ColSituacao, marca);
        grade->setItem(i, ColTipo, Celula(QString::number(a.TipoArquivo), a.TipoArquivo));
        grade->setItem(i, ColArquivo, Celula(a.DescricaoTipo, a.DescricaoTipo, instante));
        grade->setItem(i, ColDataGeracao, Celula(A::FormatarGeracao(a.DataGeracao), instante, a.DescricaoTipo));
        auto *nome = Celula(a.NomeArquivo, a.NomeArquivo);
        nome->setToolTip(a.NomeArquivo);
        grade->setItem(i, ColNome, nome);
        grade->setItem(i, ColGeracao, Celula(geracao, instante));
        grade->setItem(i, ColValido, Celula(a.Valido, a.Valido));
        grade->setItem(i, ColProtocolo, Celula(a.Protocolo, a.Protocolo));
        grade->setItem(i, ColIdentificador, Celula(a.Identificador, a.Identificador));
        grade->setItem(i, ColAtendido, Celula(a.Atendido, a.Atendido));
    }
    grade->setColumnWidth(ColSituacao, 28);
    grade->setColumnWidth(ColArquivo, 220);
    grade->resizeColumnToContents(ColDataGeracao);
    grade->setColumnWidth(ColNome, 360);
    // Turning sorting back on re-sorts the rows by the current indicator. Selecting row 0 then
    // picks the first row as displayed, not the first record.
    grade->setSortingEnabled(true);
    SelecionarLinha(grade, 0);
    // The buttons depend on the row count and on the selection just made.
    AtualizarBotoes();
}

void TfrmArquivosEnviadosNolva::PreencherEmpresas()
{
    QTableWidget *grade = m_gradeEmpresa;
    grade->setSortingEnabled(false);
    grade->setRowCount(0);
    // A new company list invalidates the cached worker list, so the next visit to the Trabalhador
    // tab reloads it.
    m_empresaTrabalhadores = -1;
    // m_arquivoEmpresas must already hold a valid index; AbrirDetalhes sets it before calling.
    const TArquivoGerado &arquivo = m_arquivos[m_arquivoEmpresas];
    QString mensagem;
    // When the listing fails, the list is emptied and the error shown. The grid ends up empty and
    // AbrirDetalhes then reports that there are no companies.
    if (!A::ListarEmpresas(arquivo.Identificador, m_empresas, mensagem)) {
        m_empresas.clear();
        Mostrar(mensagem, TTipoDialogo::Erro);
    }
    // Only TipoGuiasPagas files show a payment date in this column.
    grade->horizontalHeaderItem(ColData)->setText(arquivo.TipoArquivo == A::TipoGuiasPagas
                                                      ? QStringLiteral("Data de Pagamento")
                                                      : QStringLiteral("Data de Processamento"));
    for (int i = 0; i < m_empresas.size(); ++i) {
        const TEmpresaArquivo &e = m_empresas[i];
        // The tie-break is the type, then the inscription padded to 14 digits. For example, type 1
        // and inscription 123 give "1|00000000000123", so comparing the texts follows the type
        // first and then the number.
        const QString desempate =
            QStringLiteral("%1|%2").arg(e.TipoInscricao).arg(e.Inscricao, 14, 10, QLatin1Char('0'));
        grade->insertRow(i);
        // The inscription sorts by the same text, so that column orders by type and then by
        // inscription.
        auto *inscricao = Celula(A::FormatarInscricao(e.TipoInscricao, e.Inscricao), desempate, desempate);
        inscricao->setData(Indice, i);
        grade->setItem(i, ColInscricao, inscricao);
        grade->setItem(i, ColRazao, Celula(e.RazaoSocial, e.RazaoSocial, desempate));
        grade->setItem(i, ColData, Celula(Data(e.DataProcessamento), e.DataProcessamento, desempate));
        auto *total = CelulaValor(U::FormatarMoeda(e.Total), e.Total);
        total->setData(Desempate, desempate);
        grade->setItem(i, ColTotal, total);
        grade->setItem(i, ColBarras, Celula(e.CodigoBarras, e.CodigoBarras, desempate));
        grade->setItem(i, ColRecolhimento, Celula(Data(e.DataRecolhimento), e.DataRecolhimento, desempate));
        grade->setItem(i, ColTipoInscricao, Celula(QString::number(e.TipoInscricao), e.TipoInscricao, desempate));
    }
    grade->resizeColumnsToContents();
    grade->setColumnWidth(ColRazao, 260);
    // By the type and then the inscription, as the list comes.
    grade->horizontalHeader()->setSortIndicator(ColInscricao, Qt::AscendingOrder);
    grade->setSortingEnabled(true);
    SelecionarLinha(grade, 0);
    // The collection date and the barcode start from the last company in list order. The barcode
    // is then replaced by the selected row's, which after the sort is the first row shown.
    if (!m_empresas.isEmpty()) {
        m_edtRecolhimento->setText(Data(m_empresas.last().DataRecolhimento));
        m_edtCodigoBarras->setText(m_empresas.last().CodigoBarras);
        const int selecionada = EmpresaSelecionada();
        if (selecionada >= 0)
            m_edtCodigoBarras->setText(m_empresas[selecionada].CodigoBarras);
    }
}

void TfrmArquivosEnviadosNolva::PreencherTrabalhadores()
{
    QTableWidget *grade = m_gradeTrabalhador;
    grade->setSortingEnabled(false);
    grade->setRowCount(0);
    // m_empresaTrabalhadores must hold a valid company index; AbrirTrabalhadores sets it before
    // calling.
    const TEmpresaArquivo &empresa = m_empresas[m_empresaTrabalhadores];
    QString mensagem;
    if (!A::ListarTrabalhadores(m_arquivos[m_arquivoEmpresas].Identificador, empresa.TipoInscricao, empresa.Inscricao,
                                m_trabalhadores, mensagem)) {
        m_trabalhadores.clear();
        Mostrar(mensagem, TTipoDialogo::Erro);
    }
    for (int i = 0; i < m_trabalhadores.size(); ++i) {
        const TTrabalhadorArquivo &t = m_trabalhadores[i];
        // The tie-break is the PIS padded to 11 digits, then the admission's number. For example,
        // PIS 1234 gives "00000001234|" followed by the admission's number.
        const QString desempate = QStringLiteral("%1|%2").arg(t.PIS, 11, 10, QLatin1Char('0')).arg(t.Admissao);
        grade->insertRow(i);
        // The PIS sorts as a number, while the cell shows it formatted.
        auto *pis = Celula(U::FormatarPIS(QString::number(t.PIS)), static_cast<double>(t.PIS), desempate);
        pis->setData(Indice, i);
        grade->setItem(i, ColPis, pis);
        grade->setItem(i, ColNomeTrabalhador, Celula(t.Nome, t.Nome, desempate));
        grade->setItem(i, ColAdmissao, Celula(Data(t.Admissao), t.Admissao, desempate));
        auto *valor = CelulaValor(U::FormatarMoeda(t.Total), t.Total);
        valor->setData(Desempate, desempate);
        grade->setItem(i, ColValor, valor);
    }
    grade->resizeColumnsToContents();
    grade->setColumnWidth(ColNomeTrabalhador, 320);
    grade->horizontalHeader()->setSortIndicator(ColPis, Qt::AscendingOrder);
    grade->setSortingEnabled(true);
    SelecionarLinha(grade, 0);
}

int TfrmArquivosEnviadosNolva::ArquivoSelecionado() const
{
    return Selecionada(m_gradeArquivos);
}

int TfrmArquivosEnviadosNolva::EmpresaSelecionada() const
{
    return Selecionada(m_gradeEmpresa);
}

void TfrmArquivosEnviadosNolva::AtualizarBotoes()
{
    const bool arquivos = m_paginas->currentIndex() == kPaginaArquivos;
    const bool vazia = m_gradeArquivos->rowCount() == 0;
    const int arquivo = ArquivoSelecionado();
    // Salvar appears only on the file page, and only when a TipoGuias file is selected.
    m_salvar->setVisible(arquivos && arquivo >= 0 && m_arquivos[arquivo].TipoArquivo == A::TipoGuias);
    m_excluir->setVisible(arquivos);
    // On the file page, Imprimir needs rows. On Details it needs the Empresa tab. An empty file
    // list disables it in both cases.
    m_imprimir->setEnabled(arquivos ? !vazia : m_detalhes->currentIndex() == kDetalheEmpresa);
    // These buttons are enabled even when hidden; whether they show is decided just above.
    for (QPushButton *b : {m_salvar, m_excluir, m_localizar})
        b->setEnabled(!vazia);
    if (vazia)
        m_imprimir->setEnabled(false);
}

// ------------------------------------------------------------------------------ pages

void TfrmArquivosEnviadosNolva::MudarPagina(int pagina)
{
    // When the details cannot open, the page goes back to the file list with signals blocked, so
    // this slot does not run again for that change.
    if (pagina == kPaginaDetalhes && !AbrirDetalhes()) {
        const QSignalBlocker bloqueio(m_paginas);
        m_paginas->setCurrentIndex(kPaginaArquivos);
    }
    AtualizarBotoes();
    if (m_paginas->currentIndex() == kPaginaArquivos && m_gradeEmpresa->rowCount() == 0 && m_arquivoEmpresas >= 0)
        m_excluir->setVisible(true);
}

bool TfrmArquivosEnviadosNolva::AbrirDetalhes()
{
    // Details open on the file selected now, not on the file that was opened last.
    const int arquivo = ArquivoSelecionado();
    if (arquivo < 0) {
        Mostrar(QStringLiteral("0299"), TTipoDialogo::Informacao);
        return false;
    }
    const UtilitariosTela::TCursorEspera espera;
    const TArquivoGerado &a = m_arquivos[arquivo];
    {
        // Signals are blocked so that returning to the Empresa tab does not run MudarDetalhe,
        // which would load workers.
        const QSignalBlocker bloqueio(m_detalhes);
        m_detalhes->setCurrentIndex(kDetalheEmpresa);
    }
    // TipoReenvio files have no worker list, so their tab is hidden.
    m_detalhes->setTabVisible(kDetalheTrabalhador, a.TipoArquivo != A::TipoReenvio);
    m_edtArquivo->setText(a.NomeArquivo);
    m_edtGeracao->setText(A::FormatarGeracao(a.DataGeracao));
    m_lblProtocolo->setText(QStringLiteral("Protocolo:"));
    m_edtProtocolo->setText(a.Protocolo);
    // The protocol shows for every type except TipoReenvio and TipoSolicitacaoSaldo. The
    // collection date shows only for TipoGuias and TipoGuiasPagas.
    const bool comProtocolo = a.TipoArquivo != A::TipoReenvio && a.TipoArquivo != A::TipoSolicitacaoSaldo;
    m_lblProtocolo->setVisible(comProtocolo);
    m_edtProtocolo->setVisible(comProtocolo);
    const bool comRecolhimento = a.TipoArquivo == A::TipoGuias || a.TipoArquivo == A::TipoGuiasPagas;
    m_lblRecolhimento->setVisible(comRecolhimento);
    m_edtRecolhimento->setVisible(comRecolhimento);
    // The barcode field is hidden on Details; it is still filled and kept in step with the
    // selected company.
    m_lblCodigoBarras->setVisible(false);
    m_edtCodigoBarras->setVisible(false);
    // Companies reload only when a different file is opened. Reopening the same file keeps the
    // grid, its sort and its selection.
    if (m_arquivoEmpresas != arquivo) {
        m_arquivoEmpresas = arquivo;
        m_edtRecolhimento->clear();
        m_edtCodigoBarras->clear();
        PreencherEmpresas();
    }
    // With no companies, the page does not open, and MudarPagina returns to the file list.
    if (m_empresas.isEmpty()) {
        Mostrar(QStringLiteral("0297"), TTipoDialogo::Informacao);
        return false;
    }
    return true;
}

void TfrmArquivosEnviadosNolva::MudarDetalhe(int pagina)
{
    // When no company is selected, the view goes back to the Empresa tab with signals blocked.
    if (pagina == kDetalheTrabalhador && !AbrirTrabalhadores()) {
        const QSignalBlocker bloqueio(m_detalhes);
        m_detalhes->setCurrentIndex(kDetalheEmpresa);
    }
    // Back on Empresa, the field that AbrirTrabalhadores turned into the company field shows the
    // opened file's protocol again.
    if (m_detalhes->currentIndex() == kDetalheEmpresa && m_arquivoEmpresas >= 0) {
        m_lblProtocolo->setText(QStringLiteral("Protocolo:"));
        m_edtProtocolo->setText(m_arquivos[m_arquivoEmpresas].Protocolo);
    }
    AtualizarBotoes();
}

bool TfrmArquivosEnviadosNolva::AbrirTrabalhadores()
{
    const int empresa = EmpresaSelecionada();
    // A worker list needs a selected company, taken from the company grid as displayed.
    if (m_empresas.isEmpty() || empresa < 0) {
        Mostrar(QStringLiteral("0229"), TTipoDialogo::Informacao);
        return false;
    }
    const UtilitariosTela::TCursorEspera espera;
    // Workers reload only when another company is selected; coming back to the same company keeps
    // the grid.
    if (m_empresaTrabalhadores != empresa) {
        m_empresaTrabalhadores = empresa;
        PreencherTrabalhadores();
    }
    const TEmpresaArquivo &e = m_empresas[empresa];
    const int tipo = m_arquivos[m_arquivoEmpresas].TipoArquivo;
    // The company line shows only for TipoGuias and TipoSolicitacaoSaldo files.
    const bool mostrar = tipo == A::TipoGuias || tipo == A::TipoSolicitacaoSaldo;
    m_lblProtocolo->setText(QStringLiteral("Empresa:"));
    m_edtProtocolo->setText(A::FormatarInscricao(e.TipoInscricao, e.Inscricao) + QStringLiteral(" - ") + e.RazaoSocial);
    m_lblProtocolo->setVisible(mostrar);
    m_edtProtocolo->setVisible(mostrar);
    return true;
}

void TfrmArquivosEnviadosNolva::SelecionarArquivo(const QString &identificador)
{
    // The search walks display rows, so the row selected is the one holding the record, whatever
    // the sort. An unknown identifier leaves the selection as it was.
    for (int linha = 0; linha < m_gradeArquivos->rowCount(); ++linha) {
        const int i = IndiceDaLinha(m_gradeArquivos, linha);
        if (i >= 0 && m_arquivos[i].Identificador == identificador) {
            SelecionarLinha(m_gradeArquivos, linha);
            return;
        }
    }
}

// ------------------------------------------------------------------------------ print

TOrdemArquivo TfrmArquivosEnviadosNolva::Ordem() const
{
    // Maps the grids' sort indicators to the report order. Company columns other than the name,
    // total and barcode columns print by inscription.
    TOrdemArquivo ordem;
    const QHeaderView *empresa = m_gradeEmpresa->horizontalHeader();
    switch (empresa->sortIndicatorSection()) {
    case ColRazao:
        ordem.Empresa = TOrdemArquivo::RazaoSocial;
        break;
    case ColTotal:
        ordem.Empresa = TOrdemArquivo::Total;
        break;
    case ColBarras:
        ordem.Empresa = TOrdemArquivo::CodigoBarras;
        break;
    default:
        ordem.Empresa = TOrdemArquivo::Inscricao;
    }
    ordem.EmpresaDecrescente = empresa->sortIndicatorOrder() == Qt::DescendingOrder;
    const QHeaderView *trabalhador = m_gradeTrabalhador->horizontalHeader();
    static const TOrdemArquivo::TTrabalhador colunas[] = {TOrdemArquivo::PIS, TOrdemArquivo::Nome,
                                                          TOrdemArquivo::Admissao, TOrdemArquivo::Valor};
    const int coluna = trabalhador->sortIndicatorSection();
    // Worker columns map by position, so column 2 gives Admissao. A column outside 0 to 3 falls
    // back to PIS.
    ordem.Trabalhador = coluna >= 0 && coluna < 4 ? colunas[coluna] : TOrdemArquivo::PIS;
    ordem.TrabalhadorDecrescente = trabalhador->sortIndicatorOrder() == Qt::DescendingOrder;
    return ordem;
}

bool TfrmArquivosEnviadosNolva::Relatorio(TRelatorio &relatorio) const
{
    const bool detalhes = m_paginas->currentIndex() == kPaginaDetalhes;
    // On Details, the report covers the opened file and the selected company's inscription. On the
    // file page, it covers the selected file with inscription 0.
    const int arquivo = detalhes ? m_arquivoEmpresas : ArquivoSelecionado();
    if (arquivo < 0)
        return false;
    qint64 inscricao = 0;
    if (detalhes) {
        const int empresa = EmpresaSelecionada();
        if (empresa < 0)
            return false;
        inscricao = m_empresas[empresa].Inscricao;
    }
    relatorio = RelatorioArquivoGerado(m_arquivos[arquivo].Identificador, inscricao, Ordem());
    return true;
}

void TfrmArquivosEnviadosNolva::btnImprimirClick()
{
    // The window stays disabled while the report is built and viewed. Exceptions are handled
    // inside the try, so the window is always enabled again.
    setEnabled(false);
    try {
        TRelatorio relatorio;
        bool pronto = false;
        {
            const UtilitariosTela::TCursorEspera espera;
            pronto = Relatorio(relatorio);
        }
        if (pronto) {
            TfrmVisualizarRelatorio visualizacao(std::move(relatorio), this);
            visualizacao.exec();
        }
    } catch (const std::exception &erro) {
        U::TratarExcecao(objectName(), erro);
    }
    setEnabled(true);
}

// ------------------------------------------------------------------------------ delete and save

void TfrmArquivosEnviadosNolva::btnExcluirClick()
{
    const int arquivo = ArquivoSelecionado();
    if (arquivo < 0)
        return;
    // The deletion happens only when the user answers yes.
    if (U::MostrarMensagem(kPrefixo + QStringLiteral("0036"), TTipoDialogo::Confirmacao, 0, QString(), 1,
                           Botao::SimNao) != Resposta::Sim)
        return;
    TOperacaoArquivo exclusao;
    {
        const UtilitariosTela::TCursorEspera espera;
        exclusao = A::Excluir(m_arquivos[arquivo].Identificador);
    }
    if (!exclusao.Ok) {
        Mostrar(exclusao.Mensagem, TTipoDialogo::Erro);
        return;
    }
    // ConsultarArquivosGerados returns this flag through Excluiu once the window closes.
    m_excluiu = true;
    // When a tree is active, the guides that the deletion affected are updated in it.
    if (TArvore *arvore = ArvoreAtiva())
        ConsultaGuias::AplicarNaArvore(*arvore, exclusao.Guias);
    // Removing the record shifts the later indices. The company cache is therefore dropped and the
    // file grid rebuilt, which renumbers each row's Indice.
    m_arquivos.removeAt(arquivo);
    m_arquivoEmpresas = -1;
    m_empresas.clear();
    m_gradeEmpresa->setRowCount(0);
    PreencherArquivos();
    Mostrar(exclusao.Mensagem, TTipoDialogo::Informacao);
}

void TfrmArquivosEnviadosNolva::btnSalvarArqRescisorioClick()
{
    const int arquivo = ArquivoSelecionado();
    if (arquivo < 0) {
        Mostrar(QStringLiteral("0299"), TTipoDialogo::Informacao);
        return;
    }
    // A failure with an empty message means the user gave up choosing where to save, and nothing
    // is shown.
    const TOperacaoArquivo salvo = A::SalvarNovamente(m_arquivos[arquivo].Identificador);
    if (!salvo.Ok) {
        // An empty code: the user gave up choosing where.
        if (!salvo.Mensagem.isEmpty())
            Mostrar(salvo.Mensagem,
                    salvo.Mensagem == QLatin1String("0306") ? TTipoDialogo::Informacao : TTipoDialogo::Erro);
        return;
    }
    m_arquivos[arquivo].NomeArquivo = salvo.NomeArquivo;
    // The row is found through its Indice. Its sort key is updated too, so a later sort by name
    // uses the new name.
    if (QTableWidgetItem *nome = m_gradeArquivos->item(LinhaDoIndice(m_gradeArquivos, arquivo), ColNome)) {
        nome->setText(salvo.NomeArquivo);
        nome->setData(ChaveOrdem, salvo.NomeArquivo);
        nome->setToolTip(salvo.NomeArquivo);
    }
    Mostrar(salvo.Mensagem, TTipoDialogo::Informacao, QStringLiteral("salvo"));
}

// ------------------------------------------------------------------------------ search

void TfrmArquivosEnviadosNolva::btnLocalizarClick()
{
    // With no search dialog set, the button does nothing.
    if (Criterio)
        Localizar(Criterio());
}

void TfrmArquivosEnviadosNolva::Localizar(const QString &criterio)
{
    // The text is split as "LABEL-value". For example, "INSCRICAO-12.345.678 X" gives the label
    // INSCRICAO and the value "12.345.678". A missing dash, or a dash at the start, ends the
    // search.
    const qsizetype traco = criterio.indexOf(QLatin1Char('-'));
    if (traco <= 0)
        return;
    const QString rotulo = criterio.left(traco);
    // A value with a blank is cut at the blank.
    const QString valor = criterio.mid(traco + 1).trimmed().section(QLatin1Char(' '), 0, 0);
    if (valor.isEmpty())
        return;
    if (rotulo == QLatin1String("PROTOCOLO")) {
        LocalizarProtocolo(valor);
        return;
    }
    const bool empresa = rotulo == QLatin1String("INSCRICAO") || rotulo == QLatin1String("RAZAO");
    // On Details, the search covers only the loaded grids. On the file page, it covers every file,
    // through ArquivosGerados.
    if (m_paginas->currentIndex() == kPaginaDetalhes) {
        if (empresa)
            LocalizarEmpresaNaGrade(rotulo, valor);
        else
            LocalizarTrabalhadorNaGrade(rotulo, valor);
        return;
    }
    LocalizarArquivos(rotulo, valor);
}

void TfrmArquivosEnviadosNolva::LocalizarProtocolo(const QString &valor)
{
    for (int linha = 0; linha < m_gradeArquivos->rowCount(); ++linha) {
        const int i = IndiceDaLinha(m_gradeArquivos, linha);
        // The match is exact, and files with an empty protocol never match.
        if (i >= 0 && !m_arquivos[i].Protocolo.isEmpty() && m_arquivos[i].Protocolo == valor) {
            if (m_paginas->currentIndex() != kPaginaArquivos)
                m_paginas->setCurrentIndex(kPaginaArquivos);
            SelecionarLinha(m_gradeArquivos, linha);
            return;
        }
    }
    Mostrar(QStringLiteral("0348"), TTipoDialogo::Informacao);
}

void TfrmArquivosEnviadosNolva::LocalizarArquivos(const QString &rotulo, const QString &valor)
{
    const bool empresa = rotulo == QLatin1String("INSCRICAO") || rotulo == QLatin1String("RAZAO");
    // RAZAO and NOME search by name; every other label searches by number.
    const bool porNome = rotulo == QLatin1String("RAZAO") || rotulo == QLatin1String("NOME");
    QList<TArquivoEncontrado> achados;
    QString mensagem;
    const bool ok = empresa ? A::LocalizarEmpresa(valor, porNome, achados, mensagem)
                            : A::LocalizarTrabalhador(valor, porNome, achados, mensagem);
    if (!ok) {
        Mostrar(mensagem, TTipoDialogo::Erro);
        return;
    }
    if (achados.isEmpty()) {
        Mostrar(QStringLiteral("0092"), TTipoDialogo::Informacao);
        return;
    }
    // A single hit is taken directly. With several hits, the user chooses; cancelling or an index
    // out of range ends the search.
    int escolhido = 0;
    if (achados.size() > 1) {
        escolhido = EscolherArquivo ? EscolherArquivo(achados) : -1;
        if (escolhido < 0 || escolhido >= achados.size())
            return;
    }
    const TArquivoEncontrado &achado = achados[escolhido];
    SelecionarArquivo(achado.Identificador);
    m_paginas->setCurrentIndex(kPaginaDetalhes);
    // Opening Details can fail and return to the file page, so the page index is read again after
    // the change.
    if (m_paginas->currentIndex() != kPaginaDetalhes)
        return;
    const QString inscricao = QString::number(achado.Inscricao);
    LocalizarEmpresaNaGrade(QStringLiteral("INSCRICAO"), inscricao);
    // For a worker hit, the worker tab opens only when the company found in the grid is the hit's
    // company. The worker's PIS is then searched there.
    if (!empresa && EmpresaSelecionada() >= 0 && m_empresas[EmpresaSelecionada()].Inscricao == achado.Inscricao) {
        m_detalhes->setCurrentIndex(kDetalheTrabalhador);
        if (m_detalhes->currentIndex() == kDetalheTrabalhador)
            LocalizarTrabalhadorNaGrade(QStringLiteral("PIS/PASEP"), QString::number(achado.PIS));
    }
}

void TfrmArquivosEnviadosNolva::LocalizarEmpresaNaGrade(const QString &rotulo, const QString &valor)
{
    if (m_detalhes->currentIndex() != kDetalheEmpresa)
        m_detalhes->setCurrentIndex(kDetalheEmpresa);
    const bool porNome = rotulo == QLatin1String("RAZAO");
    // Only the value's digits are compared, as a number, against the inscription. A name search
    // compares the uppercased text as a substring.
    const qint64 numero = porNome ? 0 : U::ExtrairDigitos(valor).toLongLong();
    // The first match in display order is selected. With no match, the selection stays where it
    // was and "0092" is shown.
    for (int linha = 0; linha < m_gradeEmpresa->rowCount(); ++linha) {
        const int i = IndiceDaLinha(m_gradeEmpresa, linha);
        if (i < 0)
            continue;
        const TEmpresaArquivo &e = m_empresas[i];
        if (porNome ? e.RazaoSocial.toUpper().contains(valor.toUpper()) : e.Inscricao == numero) {
            SelecionarLinha(m_gradeEmpresa, linha);
            return;
        }
    }
    Mostrar(QStringLiteral("0092"), TTipoDialogo::Informacao);
}

void TfrmArquivosEnviadosNolva::LocalizarTrabalhadorNaGrade(const QString &rotulo, const QString &valor)
{
    if (m_detalhes->currentIndex() != kDetalheTrabalhador) {
        m_detalhes->setCurrentIndex(kDetalheTrabalhador);
        if (m_detalhes->currentIndex() != kDetalheTrabalhador)
            return;
    }
    const bool porNome = rotulo == QLatin1String("NOME");
    // As with companies: digits against the PIS, or an uppercased substring of the name. The first
    // row shown that matches is selected.
    const qint64 pis = porNome ? 0 : U::ExtrairDigitos(valor).toLongLong();
    for (int linha = 0; linha < m_gradeTrabalhador->rowCount(); ++linha) {
        const int i = IndiceDaLinha(m_gradeTrabalhador, linha);
        if (i < 0)
            continue;
        const TTrabalhadorArquivo &t = m_trabalhadores[i];
        if (porNome ? t.Nome.toUpper().contains(valor.toUpper()) : t.PIS == pis) {
            SelecionarLinha(m_gradeTrabalhador, linha);
            return;
        }
    }
    Mostrar(QStringLiteral("0092"), TTipoDialogo::Informacao);
}

// ------------------------------------------------------------------------------ the command

bool ConsultarArquivosGerados(QWidget *pai)
{
    // Loads the files before showing the window. It returns true only when the window deleted at
    // least one file, and false on a load failure or an exception.
    try {
        TfrmArquivosEnviadosNolva janela(pai);
        bool carregada = false;
        {
            const UtilitariosTela::TCursorEspera espera;
            carregada = janela.Carregar();
        }
        if (!carregada) {
            // An empty list ("0310") is reported as information, and any other load failure as an
            // error.
            U::MostrarMensagem(kPrefixo + janela.Mensagem, janela.Mensagem == QLatin1String("0310")
                                                               ? TTipoDialogo::Informacao
                                                               : TTipoDialogo::Erro);
            return false;
        }
        janela.exec();
        return janela.Excluiu();
    } catch (const std::exception &erro) {
        U::TratarExcecao(QStringLiteral("frmArquivosEnviadosNolva"), erro);
        return false;
    }
}
