#pragma once

// What the window tests share: acting on a modal window as soon as it shows.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <functional>

// Runs acao on the first modal window of type T, as soon as one shows.
template <class T> void QuandoModal(std::function<void(T *)> acao)
{
    QTimer::singleShot(10, [acao] {
        if (auto *janela = qobject_cast<T *>(QApplication::activeModalWidget())) {
            acao(janela);
            return;
        }
        QuandoModal<T>(acao);
    });
}

// A click on a grid's column title, as the user sorts it.
inline void ClicarTitulo(QTableWidget *grade, int coluna)
{
    QHeaderView *titulo = grade->horizontalHeader();
    const QPoint ponto(titulo->sectionViewportPosition(coluna) + titulo->sectionSize(coluna) / 2, titulo->height() / 2);
    const QPointF global = titulo->viewport()->mapToGlobal(ponto);
    QMouseEvent aperta(QEvent::MouseButtonPress, ponto, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(titulo->viewport(), &aperta);
    QMouseEvent solta(QEvent::MouseButtonRelease, ponto, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(titulo->viewport(), &solta);
}

// A grid cell's text as shown; "<vazia>" for a cell that does not exist.
inline QString Celula(const QTableWidget *grade, int linha, int coluna)
{
    const QTableWidgetItem *item = grade->item(linha, coluna);
    return item ? item->text() : QStringLiteral("<vazia>");
}

// A column's texts, top to bottom.
inline QStringList Coluna(const QTableWidget *grade, int coluna)
{
    QStringList textos;
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        textos << Celula(grade, linha, coluna);
    return textos;
}

// Where the pictures of the windows go (the folder in TORV_FOTOS), for a look by eye.
inline void Fotografar(QWidget &janela, const char *nome)
{
    const QString pasta = qEnvironmentVariable("TORV_FOTOS");
    if (!pasta.isEmpty())
        janela.grab().save(pasta + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".png"));
}
