/*
 * Builds and reads the read-only consultation grids: TCelula carries a display text plus a sort
 * key and tie-break in item data roles, and the free functions create grids, map between grid rows
 * and list indices, and export what is visible as CSV. Since clicking a title can reorder rows,
 * callers should turn rows into list indices with IndiceDaLinha or Selecionadas rather than use
 * row numbers. NovaGrade attaches the CSV export action to each grid it creates, and that export
 * goes through CsvDaGrade.
 */
#include "uGradeConsulta.h"

#include "unCsv.h"
#include "unUtilitarios.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>

namespace GradeConsulta
{

TCelula::TCelula(const QString &texto, const QVariant &chave, const QVariant &desempate) : QTableWidgetItem(texto)
{
    // Without ItemIsEditable the cell cannot be edited even if edit triggers change; only
    // selection and enabling stay.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setData(ChaveOrdem, chave);
    // An invalid tie-break is not stored, so operator< reads an invalid QVariant, which converts
    // to 0 or an empty string.
    if (desempate.isValid())
        setData(Desempate, desempate);
}

bool TCelula::operator<(const QTableWidgetItem &outra) const
{
    const QVariant a = data(ChaveOrdem);
    const QVariant b = outra.data(ChaveOrdem);
    // If either key is a string, both are compared as text: a number key 10 against a string "9"
    // compares "10" with "9", so 10 sorts first.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        if (a.toString() != b.toString())
            return a.toString() < b.toString();
    } else if (a.toDouble() != b.toDouble()) {
        return a.toDouble() < b.toDouble();
    }
    // Only reached when the keys are equal. For keys "Ana" and "Ana" with tie-breaks 3 and 7, the
    // cell with 3 sorts first; with no tie-breaks both read 0 and neither is less.
    const QVariant x = data(Desempate);
    const QVariant y = outra.data(Desempate);
    if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
        return x.toString() < y.toString();
    return x.toDouble() < y.toDouble();
}

TCelula *Celula(const QString &texto, const QVariant &chave, const QVariant &desempate)
{
    return new TCelula(texto, chave, desempate);
}

TCelula *CelulaValor(const QString &texto, double valor)
{
    // The double key makes the cell count as an amount in CsvDaGrade, together with the right
    // alignment set below.
    TCelula *celula = Celula(texto, valor);
    celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return celula;
}

TCsv CsvDaGrade(const QTableWidget *grade)
{
    QList<int> colunas;
    QStringList titulos;
    for (int c = 0; c < grade->columnCount(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        colunas << c;
        const QTableWidgetItem *titulo = grade->horizontalHeaderItem(c);
        // A column without a header item gets an empty title, so titles and values stay aligned.
        titulos << (titulo ? titulo->text() : QString());
    }
    TCsv csv(titulos);
    for (int linha = 0; linha < grade->rowCount(); ++linha) {
        if (grade->isRowHidden(linha))
            continue;
        QList<QVariant> celulas;
        for (const int c : std::as_const(colunas)) {
            const QTableWidgetItem *item = grade->item(linha, c);
            if (!item) {
                // A missing item is written as an empty text, so every CSV line has as many values
                // as titles.
                celulas << QString();
                continue;
            }
            const QVariant chave = item->data(ChaveOrdem);
            // An int key or an empty text makes the cell go out as its shown text, even when
            // right-aligned.
            const bool valor = (item->textAlignment() & Qt::AlignRight) && !item->text().isEmpty() &&
                               (chave.typeId() == QMetaType::Double || chave.typeId() == QMetaType::Float);
            celulas << (valor ? QVariant(chave.toDouble()) : QVariant(item->text()));
        }
        csv.AdicionarLinha(celulas);
    }
    return csv;
}

QAction *PermitirExportarCsv(QTableWidget *grade, const QString &nomeProposto)
{
    auto *acao = new QAction(QStringLiteral("Exportar CSV"), grade);
    acao->setObjectName(QStringLiteral("acaoExportarCsv"));
    // With this policy a right-click shows the grid's own actions as its context menu.
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    grade->addAction(acao);
    // The grid is the connection's context, so the slot is dropped when the grid is destroyed.
    QObject::connect(acao, &QAction::triggered, grade, [grade, nomeProposto] {
        const QString arquivo =
            QFileDialog::getSaveFileName(grade->window(), QStringLiteral("Exportar CSV"),
                                         QDir::home().filePath(nomeProposto), QStringLiteral("Planilha CSV (*.csv)"));
        // An empty name means the dialog was cancelled; nothing is written.
        if (arquivo.isEmpty())
            return;
        if (!CsvDaGrade(grade).Gravar(arquivo))
            TUtilitarios::MostrarMensagem(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo,
                                          TTipoDialogo::Erro);
    });
    return acao;
}

QTableWidget *NovaGrade(const QString &nome, const QStringList &titulos, QWidget *pai, int colunaOrdem,
                        bool variasLinhas)
{
    auto *grade = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    grade->setObjectName(nome);
    grade->setHorizontalHeaderLabels(titulos);
    grade->verticalHeader()->hide();
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(variasLinhas ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setSortIndicatorShown(true);
    grade->horizontalHeader()->setSortIndicator(colunaOrdem, Qt::AscendingOrder);
    // "dbgEmpresa" proposes "Empresa.csv".
    PermitirExportarCsv(grade, nome.mid(nome.startsWith(QLatin1String("dbg")) ? 3 : 0) + QStringLiteral(".csv"));
    return grade;
}

int IndiceDaLinha(const QTableWidget *grade, int linha)
{
    // A negative row, or a row with no first cell, gives -1; a first cell without Indice data
    // gives 0.
    const QTableWidgetItem *item = linha >= 0 ? grade->item(linha, 0) : nullptr;
    return item ? item->data(Indice).toInt() : -1;
}

int LinhaDoIndice(const QTableWidget *grade, int indice)
{
    // Linear scan, first match; rows move when the grid is sorted, so the row of an index has to
    // be searched.
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        if (IndiceDaLinha(grade, linha) == indice)
            return linha;
    return -1;
}

int Selecionada(const QTableWidget *grade)
{
    const QList<int> indices = Selecionadas(grade);
    return indices.isEmpty() ? -1 : indices.first();
}

QList<int> Selecionadas(const QTableWidget *grade)
{
    QList<int> linhas;
    // selectedRows only reports rows whose every column is selected, which SelectRows behaviour
    // ensures.
    const QModelIndexList selecionadas = grade->selectionModel()->selectedRows();
    for (const QModelIndex &m : selecionadas)
        linhas << m.row();
    // Rows are sorted by grid position before being turned into list indices, so the order does
    // not follow the order of clicks.
    std::sort(linhas.begin(), linhas.end());
    QList<int> indices;
    for (const int linha : std::as_const(linhas))
        indices << IndiceDaLinha(grade, linha);
    return indices;
}

void SelecionarLinha(QTableWidget *grade, int linha)
{
    if (linha < 0)
        return;
    grade->setCurrentCell(linha, 0);
    grade->selectRow(linha);
    grade->scrollToItem(grade->item(linha, 0));
}

QPushButton *NovoBotao(QWidget *janela, QBoxLayout *linha, const QString &texto, const char *nome)
{
    auto *botao = new QPushButton(texto, janela);
    botao->setObjectName(QLatin1String(nome));
    botao->setAutoDefault(false);
    linha->addWidget(botao);
    return botao;
}

QHBoxLayout *LinhaDeBotoes(QBoxLayout *coluna)
{
    auto *linha = new QHBoxLayout();
    linha->addStretch();
    coluna->addLayout(linha);
    return linha;
}

} // namespace GradeConsulta
