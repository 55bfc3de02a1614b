#pragma once

#include "unTarefa.h"

#include <QString>

class TArvore;

// The generation of the closing's guide file as a job of the worker thread: the rescission
// guide file written, registered and sealed, and the collection closed with it.
class TGeracaoRescisorio : public TTarefa
{
public:
    // Where the sealed file goes; empty asks the user while the job runs.
    QString Destino;

    // What the job produced.
    QString Identificador;
    QString Arquivo;
    int Empresas = 0;
    int Vinculos = 0;
    double Total = 0.0;
    bool ComInconsistencias = false; // the failure left findings for the report
    QString AvisoNome;               // the collection closed, but the file kept its provisional name (why)

    bool Executar(TAcompanhamento &acompanhamento) override;
};

// The tree after a closing that succeeded: the collection's bonds closed, no payment date.
void ConcluirFechamento(TArvore &arvore);
