#pragma once

#include "unDatas.h"

class TResultado;

#include <QString>
#include <QVariant>
#include <QVector>

// The five columns that identify a bond in every table about it: employer inscription type and
// number, worker PIS, category and admission date.
struct TChaveVinculo {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataVazia;

    // "P.NU_TIPO_INSO_EMPRA = 1 AND P.NU_INSCRICAO = ... AND P.DT_ADMISSAO_VINCULO = '...'" with
    // the given table prefix ("P." or empty). A zero or empty part is written as Null, so an
    // incomplete key never matches a row.
    QString Condicao(const QString &prefixo = QString()) const;
    // The same condition with a parameter for each part, bound in the order of Parametros.
    static QString CondicaoParametros(const QString &prefixo = QString());
    QVector<QVariant> Parametros() const;
    // The five columns of one table equal to those of another ("A.NU_PIS = B.NU_PIS AND ...").
    static QString Juncao(const QString &prefixoA, const QString &prefixoB);
    // Every part above zero (the admission a real date).
    bool Completa() const;
    // The key held by the current row of a result with the five columns.
    static TChaveVinculo DaLinha(const TResultado &linha);

    // The same bond: the admission compared by its day, as the tables hold it.
    bool operator==(const TChaveVinculo &outra) const;
};

// Bonds as keys of look-ups answered in memory.
size_t qHash(const TChaveVinculo &chave, size_t semente = 0);
