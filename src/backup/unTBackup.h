#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The export of the data tables into one text file per table, and their import back into the
// database. A table file holds one insert statement per row; the import never runs those lines:
// it reads each as an insert into the file's own table with literal values and binds the values
// into a statement of its own, so a changed file can add rows and nothing else.
class TBackup
{
public:
    // Every data table, in the order the import inserts (it deletes in the reverse order).
    static const QStringList &TodasTabelas();
    // The same without the three tables that older backups do not have.
    static const QStringList &TabelasVersaoAntiga();

    // All tables.
    TBackup();
    // One table, restricted to the rows of selecao (for example " WHERE NU_IDENTIFICADOR_ARQUIVO = '...'").
    TBackup(const QString &tabela, const QString &selecao);

    QStringList Tabelas;
    QString Selecao;
    QString Versao; // the first five characters of the version line read by LerVersao
    bool EstruturaAlterada = false;
    bool ValidarAposRestaurar = false;
    bool Inconsistente = false;

    // Writes VERSAO.txt and one file per table into the folder; raises EErro on any failure.
    bool ExportarTabelas(const QString &pasta);
    // Replaces the rows of the tables from the folder's files, all or nothing: false, with the
    // reason in Erro, when anything failed (the database is then as it was).
    bool ImportarTabelas(const QString &pasta);
    // The same for a backup of version 1.3.3 (a column line, then one line of values per row).
    bool ImportarVersaoAntiga(const QString &pasta);
    // modo 0: the backup is of this very version; modo 1: it is of version 1.3.3.
    bool LerVersao(const QString &pasta, int modo);
    // Deletes the table files and VERSAO.txt from the folder.
    void ApagarArquivos(const QString &pasta) const;

    QString Erro; // why the last import failed

    static QString NomeArquivoVersao() { return QStringLiteral("VERSAO.txt"); }

private:
    bool Importar(const QString &pasta, bool versaoAntiga);
    void ValidarVinculos();
};
