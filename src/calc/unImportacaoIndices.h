#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The import of the index package published by the fund's operator: a zip of four data files
// (business days, rescission guide indices, simplified indices, pro-rata indices), each with a
// check file whose first line is the data file's check number. The four tables are replaced
// together or not at all; the open collection is discarded, the edict date reloaded and every
// balance complement recomputed in the same transaction.
//
// A data file is never run as it stands: each line must be one insert with a column list and
// literal values into that file's own table (blank lines are skipped); its values are bound into
// a statement of our own.
class TImportacaoIndices
{
public:
    // The extraction folder; empty takes the environment folder's TEMP.
    explicit TImportacaoIndices(const QString &pastaExtracao = QString());

    // The four data files in the order they are checked and loaded, and their tables.
    static const QStringList &ArquivosDados();
    static const QStringList &Tabelas();
    // "IndicesTORV.zip" as it is, or "IND_TORV.ZIP" in any letter case (the folder aside).
    static bool NomePacoteAceito(const QString &caminho);
    // The check number of a data file last modified at that local time (minutes count, seconds
    // do not).
    static qint64 NumeroVerificacao(const QDateTime &modificacao);

    // Whether a package was imported: its pro-rata table, which gives the period a payment date
    // must fall in, holds rows. Without it no payroll file can be taken and no collection opened;
    // a package may bring its other tables empty.
    static bool IndicesCarregados();

    // Runs the whole import. True with Mensagem "0074"; false with "0227" (no extraction folder)
    // or "0192" (package refused or load failed, nothing changed) and the reason in Detalhe.
    bool Importar(const QString &pacote);

    QString Mensagem;
    QString Detalhe;
    // Balance complements whose competence the new package has no index for: they keep their
    // previous deposit, and the user is told.
    int ComplementosSemIndice = 0;
    QString AvisoComplementos() const;

private:
    bool Falha(const QString &codigo, const QString &detalhe);

    QString m_pasta;
};
