#pragma once

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QSet>
#include <QString>
#include <QStringList>

// One column of a printed report: its heading, its share of the page width (relative to the
// other columns), how its cells are aligned and what a cell too long for it does.
struct TColunaRelatorio {
    QString Titulo;
    double Largura = 1;
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    // True: a long cell wraps over a few lines; false: it is cut with an ellipsis.
    bool Quebrar = true;
};

// Rows under one heading; a group without heading prints its rows alone.
struct TGrupoRelatorio {
    QString Titulo;
    QList<QStringList> Linhas;
    // Rows (by index) printed in bold, as totals are.
    QSet<int> Destaques;
    // Rows whose one text runs across the whole width, over the columns (a remark, a sub-heading).
    QSet<int> Notas;
};

// A printed report described as data: whoever builds it decides what it says, the renderer
// (TDesenhoRelatorio) decides only where it goes on the page.
struct TRelatorio {
    QString Titulo;
    QStringList Subtitulos;
    QList<TColunaRelatorio> Colunas;
    QList<TGrupoRelatorio> Grupos;
    // The program and version, printed at the foot of every page with the page number.
    QString Rodape;
    QDateTime DataImpressao;
    QPageLayout::Orientation Orientacao = QPageLayout::Portrait;
    // The name proposed when the report is saved as PDF.
    QString NomeArquivo;

    // Starts a group with a heading; the rows added next go under it.
    void AdicionarGrupo(const QString &titulo);
    // Adds a row to the last group (to a group without heading when there is none); a row in
    // bold with destaque.
    void AdicionarLinha(const QStringList &celulas, bool destaque = false);
    // Adds to the last group a text printed across the whole width.
    void AdicionarNota(const QString &texto, bool destaque = false);
    int QuantidadeLinhas() const;

    // A report with its title, the print date, the program at the foot and a file name made of
    // the given prefix and the date.
    static TRelatorio Novo(const QString &titulo, const QString &prefixoArquivo);
    // "Responsável: " with the responsible party's inscription and name; empty without one.
    static QString Responsavel();
};
