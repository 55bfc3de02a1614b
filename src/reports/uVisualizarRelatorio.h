#pragma once

#include "unDesenhoRelatorio.h"

#include <QDialog>
#include <QPrinter>
#include <memory>

class QLabel;
class QPrintPreviewWidget;

// The print preview of a report, with its own tool bar: print, save as PDF, move between pages
// and zoom. Every printed document of the program is shown here: the tabular reports and the
// collection guides.
class TfrmVisualizarRelatorio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVisualizarRelatorio(TRelatorio relatorio, QWidget *pai = nullptr);
    explicit TfrmVisualizarRelatorio(std::unique_ptr<TDocumentoImpresso> documento, QWidget *pai = nullptr);

    const TDocumentoImpresso &Documento() const { return *m_documento; }
    // The tabular report shown; an empty one when the document is not a table (a guide).
    const TRelatorio &Relatorio() const;
    QPrintPreviewWidget *Visualizacao() const { return m_visualizacao; }

    // Saves the report as PDF in the file; false, after telling the user, when it could not be
    // written.
    bool SalvarPdf(const QString &arquivo);

private:
    void Imprimir();
    void EscolherArquivoPdf();
    void AtualizarPagina();

    std::unique_ptr<TDocumentoImpresso> m_documento;
    QPrinter m_impressora;
    QPrintPreviewWidget *m_visualizacao = nullptr;
    QLabel *m_pagina = nullptr;
};
