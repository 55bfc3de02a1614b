#pragma once

#include "unChaveVinculo.h"
#include "unTCalculo.h"

#include <QList>
#include <QString>
#include <array>

// Which bonds of the register a calculation run goes through: all of them, one employer's, one
// worker's bonds or one bond. With SoRecolhimento only those taking part in the collection or
// closed in it; a bond named by its admission is taken whatever its state.
struct TFiltroCalculo {
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    TDateTime Admissao = DataVazia;
    bool SoRecolhimento = false;
};

// One bond as the calculation left it: its identification, what it was computed on and every
// amount, exactly as TCalculo computed them (nothing here is computed again).
struct TVinculoCalculado {
    TChaveVinculo Chave;
    QString Nome;
    QString RazaoSocial;
    QString CodigoMovimentacao;
    TDateTime DataMovimentacao = DataVazia;
    bool Ok = false;
    int Erro = 0;
    std::array<TParcela, 4> Parcelas; // 406, 407, 408, 400
    TBaseMulta BaseMulta;
    double JamSaldo = 0.0;
    double Total = 0.0;
};

// The calculation of the register's bonds at the open collection's payment date, as the command
// line's listing and the printed memo show it. Only computes: nothing is stored and no missing
// index is recorded. Database failures raise EBancoDados.
struct TCalculoRegistro {
    TDateTime DataPagamento = DataVazia; // the empty date when no collection is open (nothing computed)
    QList<TVinculoCalculado> Vinculos;   // by employer, worker, admission and category

    static TCalculoRegistro Calcular(const TFiltroCalculo &filtro);
    // The portion's name as the guides print it ("406", ...).
    static QString NomeParcela(int indice);
};
