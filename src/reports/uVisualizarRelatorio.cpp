/*
 * A modal print-preview dialog that owns one printable document and draws it through Qt's preview
 * widget. The printer is prepared from the document's page layout first. The preview then asks for
 * pages through paintRequested, which calls the document's Imprimir on whichever printer it is
 * given; the same path serves printing. Toolbar actions move between pages, zoom, print through
 * the print dialog, or save a PDF with GravarPdf. The folder of the last PDF saved is remembered
 * for the whole session.
 */
#include "uVisualizarRelatorio.h"

#include "unDialogos.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

// The folder of the last PDF saved in this session, proposed for the next one.
QString &PastaPdf()
{
    // Initialised once, on first use, to the home folder; it is only replaced after a successful
    // save.
    static QString pasta = QDir::homePath();
    return pasta;
}

} // namespace

// Tabular reports are wrapped in TDesenhoRelatorio so that both constructors end in the same
// document-based path.
TfrmVisualizarRelatorio::TfrmVisualizarRelatorio(TRelatorio relatorio, QWidget *pai)
    : TfrmVisualizarRelatorio(std::make_unique<TDesenhoRelatorio>(std::move(relatorio)), pai)
{
}

TfrmVisualizarRelatorio::TfrmVisualizarRelatorio(std::unique_ptr<TDocumentoImpresso> documento, QWidget *pai)
    : QDialog(pai), m_documento(std::move(documento)), m_impressora(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmVisualizarRelatorio"));
    setWindowTitle(m_documento->Titulo());
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Page size, orientation and margins come from the document and are set on the printer before
    // the preview is built over it.
    m_documento->PrepararPagina(m_impressora);
    m_impressora.setDocName(m_documento->Titulo());

    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbRelatorio"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The preview keeps a pointer to m_impressora, so it renders onto this dialog's printer and
    // its settings.
    m_visualizacao = new QPrintPreviewWidget(&m_impressora, this);
    m_visualizacao->setObjectName(QStringLiteral("pvRelatorio"));
    m_pagina = new QLabel(this);
    m_pagina->setObjectName(QStringLiteral("lblPagina"));
    m_pagina->setContentsMargins(8, 0, 8, 0);

    // Creates an action with a theme icon, which may be null when the theme lacks that name. It
    // sets the object name and connects the handler. The action is returned so the caller can add
    // a shortcut.
    const auto acao = [this, barra](const char *icone, const QString &texto, const char *nome, auto &&executar) {
        QAction *a = barra->addAction(QIcon::fromTheme(QLatin1String(icone)), texto);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, executar);
        return a;
    };
    acao("document-print", QStringLiteral("Imprimir"), "acaoImprimir", [this] {
        Imprimir();
    })->setShortcut(QKeySequence::Print);
    acao("document-save-as", QStringLiteral("Salvar PDF"), "acaoSalvarPdf", [this] { EscolherArquivoPdf(); });
    barra->addSeparator();
    acao("go-first", QStringLiteral("Primeira"), "acaoPrimeiraPagina", [this] { m_visualizacao->setCurrentPage(1); });
    acao("go-previous", QStringLiteral("Anterior"), "acaoPaginaAnterior",
         [this] { m_visualizacao->setCurrentPage(m_visualizacao->currentPage() - 1); });
    // The page label sits between the Previous and Next actions.
    barra->addWidget(m_pagina);
    acao("go-next", QStringLiteral("Próxima"), "acaoProximaPagina",
         [this] { m_visualizacao->setCurrentPage(m_visualizacao->currentPage() + 1); });
    acao("go-last", QStringLiteral("Última"), "acaoUltimaPagina",
         [this] { m_visualizacao->setCurrentPage(m_visualizacao->pageCount()); });
    barra->addSeparator();
    acao("zoom-in", QStringLiteral("Ampliar"), "acaoAmpliar", [this] { m_visualizacao->zoomIn(); });
    acao("zoom-out", QStringLiteral("Reduzir"), "acaoReduzir", [this] { m_visualizacao->zoomOut(); });
    acao("zoom-fit-width", QStringLiteral("Largura da página"), "acaoAjustarLargura",
         [this] { m_visualizacao->fitToWidth(); });
    acao("zoom-fit-best", QStringLiteral("Página inteira"), "acaoPaginaInteira",
         [this] { m_visualizacao->fitInView(); });

    // The close command stands beside the tool bar, never in its overflow menu.
    auto *fechar = new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("&Fechar"), this);
    // Closing rejects the dialog, so exec returns Rejected.
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *topo = new QHBoxLayout;
    topo->setContentsMargins(0, 0, 4, 0);
    topo->addWidget(barra, 1);
    topo->addWidget(fechar);

    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addLayout(topo);
    coluna->addWidget(m_visualizacao, 1);

    // Emitted on every refresh of the preview and on print(); the document draws all its pages
    // onto the printer given.
    connect(m_visualizacao, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *impressora) { m_documento->Imprimir(*impressora); });
    // Keeps "Página n de m" current after each re-render.
    connect(m_visualizacao, &QPrintPreviewWidget::previewChanged, this, [this] { AtualizarPagina(); });
    resize(1000, 760);
}

const TRelatorio &TfrmVisualizarRelatorio::Relatorio() const
{
    // A static empty report, so a valid reference is returned even for a guide document.
    static const TRelatorio nenhum;
    // dynamic_cast tells a table from any other document; only a table has a report.
    const auto *tabela = dynamic_cast<const TDesenhoRelatorio *>(m_documento.get());
    return tabela ? tabela->Relatorio() : nenhum;
}

void TfrmVisualizarRelatorio::AtualizarPagina()
{
    m_pagina->setText(
        QStringLiteral("Página %1 de %2").arg(m_visualizacao->currentPage()).arg(m_visualizacao->pageCount()));
}

void TfrmVisualizarRelatorio::Imprimir()
{
    // The dialog edits m_impressora itself, so the chosen printer and options stay for later
    // prints from this window.
    QPrintDialog dialogo(&m_impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() == QDialog::Accepted)
        m_visualizacao->print();
}

void TfrmVisualizarRelatorio::EscolherArquivoPdf()
{
    // The proposed path is the remembered folder joined with the document's suggested file name.
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"),
                                                   QDir(PastaPdf()).filePath(m_documento->NomeArquivo()),
                                                   QStringLiteral("Arquivo PDF (*.pdf)"));
    // An empty name means the user cancelled.
    if (arquivo.trimmed().isEmpty())
        return;
    // "relatorio" becomes "relatorio.pdf"; "X.PDF" is kept as it is.
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    // The folder is only remembered when the file was really written.
    if (SalvarPdf(arquivo))
        PastaPdf() = QFileInfo(arquivo).absolutePath();
}

bool TfrmVisualizarRelatorio::SalvarPdf(const QString &arquivo)
{
    if (GravarPdf(*m_documento, arquivo)) {
        InformarArquivoGravado(QStringLiteral("Relatório salvo em PDF"), arquivo);
        return true;
    }
    // The path is shown with native separators; the dialog returns false so callers know nothing
    // was saved.
    Dialogos().Mostrar(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(arquivo)),
                       TTipoDialogo::Erro, 0, Botao::Ok);
    return false;
}
