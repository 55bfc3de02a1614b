#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidgetItem>
#include <QVariant>

class QAction;
class QBoxLayout;
class QHBoxLayout;
class TCsv;
class QPushButton;
class QTableWidget;
class QWidget;

// The read-only grids of the consultation windows: one row per entry of the window's list (its
// index kept in the first cell), sorted by a click on a title by each cell's value rather than
// its formatted text, equal values kept in a fixed order.
namespace GradeConsulta
{

inline constexpr int Indice = Qt::UserRole;         // the row's index in its list (first cell)
inline constexpr int ChaveOrdem = Qt::UserRole + 1; // what a click on the title sorts by
inline constexpr int Desempate = Qt::UserRole + 2;  // then by this, for equal values

// A cell that sorts by its key (a number, a date, a name), then by its tie-break.
class TCelula : public QTableWidgetItem
{
public:
    TCelula(const QString &texto, const QVariant &chave, const QVariant &desempate = QVariant());
    bool operator<(const QTableWidgetItem &outra) const override;
};

TCelula *Celula(const QString &texto, const QVariant &chave, const QVariant &desempate = QVariant());
// A cell of an amount: right-aligned.
TCelula *CelulaValor(const QString &texto, double valor);

// A grid of whole rows, sorted by the given column until the user clicks another title.
QTableWidget *NovaGrade(const QString &nome, const QStringList &titulos, QWidget *pai, int colunaOrdem = 1,
                        bool variasLinhas = false);

int IndiceDaLinha(const QTableWidget *grade, int linha);
// The grid's row standing for an index of its list; -1 when none.
int LinhaDoIndice(const QTableWidget *grade, int indice);
// The index of the (first) selected row; -1 without a selection.
int Selecionada(const QTableWidget *grade);
// The indices of the selected rows, in grid order.
QList<int> Selecionadas(const QTableWidget *grade);
void SelecionarLinha(QTableWidget *grade, int linha);

// The grid's visible columns and rows, in the order shown, as CSV: an amount cell (right-aligned,
// with a number as its key) as its number, every other cell as shown.
TCsv CsvDaGrade(const QTableWidget *grade);
// Adds "Exportar CSV" to the grid's context menu: it asks for a file (proposing the name) and
// writes the grid to it, telling the user when it could not.
QAction *PermitirExportarCsv(QTableWidget *grade, const QString &nomeProposto);

// A button of the window's row of buttons, added to it; never the default of the window.
QPushButton *NovoBotao(QWidget *janela, QBoxLayout *linha, const QString &texto, const char *nome);
// The row of buttons at the foot of a window's column: the buttons added to it stand to the right.
QHBoxLayout *LinhaDeBotoes(QBoxLayout *coluna);

} // namespace GradeConsulta
