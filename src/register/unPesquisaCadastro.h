#pragma once

#include "unChaveVinculo.h"

#include <QString>
#include <QVector>

// One employer found by a search.
struct TEmpresaEncontrada {
    int TipoInscricao = 0; // 1 CNPJ, 2 CEI
    qint64 Inscricao = 0;
    QString RazaoSocial;
};

// One bond found by a worker search: a worker with several bonds comes back once per bond.
struct TVinculoEncontrado {
    TChaveVinculo Chave;
    QString Nome;        // the worker's
    QString RazaoSocial; // the bond's employer's; empty when the employer row is missing
};

// The look-ups behind the search window: employers (never a responsible party that is not also an
// employer) by inscription or part of the name, and bonds by the worker's PIS or part of the name.
// Each look-up is one query. Numbers are read from the digits of the text, names are matched
// upper-cased anywhere in the stored name, and the typed text is always a literal, never a
// pattern: "%" and "_" match only themselves. A blank text finds nothing without querying.
class TPesquisaCadastro
{
public:
    static QVector<TEmpresaEncontrada> EmpresasPorInscricao(const QString &inscricao);
    static QVector<TEmpresaEncontrada> EmpresasPorNome(const QString &parte);
    static QVector<TVinculoEncontrado> VinculosPorPIS(const QString &pis);
    static QVector<TVinculoEncontrado> VinculosPorNome(const QString &parte);

    // The LIKE condition "UPPER(coluna) LIKE '%PARTE%' ESCAPE '\'" of a part of a name.
    static QString CondicaoNome(const QString &coluna, const QString &parte);

private:
    static QVector<TEmpresaEncontrada> Empresas(const QString &condicao);
    static QVector<TVinculoEncontrado> Vinculos(const QString &condicao);
};
