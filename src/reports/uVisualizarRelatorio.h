#pragma once

#include "unDesenhoRelatorio.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QPrintPreviewWidget;

// The print preview of a report, with its own tool bar: print, save as PDF, move between pages
// and zoom. Every printed report of the program is shown here.
class TfrmVisualizarRelatorio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVisualizarRelatorio(TRelatorio relatorio, QWidget *pai = nullptr);

    const TRelatorio &Relatorio() const { return m_desenho.Relatorio(); }
    QPrintPreviewWidget *Visualizacao() const { return m_visualizacao; }

    // Saves the report as PDF in the file; false, after telling the user, when it could not be
    // written.
    bool SalvarPdf(const QString &arquivo);

private:
    void Imprimir();
    void EscolherArquivoPdf();
    void AtualizarPagina();

    TDesenhoRelatorio m_desenho;
    QPrinter m_impressora;
    QPrintPreviewWidget *m_visualizacao = nullptr;
    QLabel *m_pagina = nullptr;
};
