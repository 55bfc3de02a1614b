#pragma once

#include "unNegocio.h"

#include <QStringList>

// What the three tables of the bank's identification-key occurrences share: every row is kept
// under the identifier of the file it came in, carries the bank's message (code and text), and a
// statement the database refuses leaves Mensagem "0144".
class TRegistroHmlgo : public TNegocio
{
public:
    QString Identificador;     // NU_IDENTIFICADOR_ARQUIVO
    QString CodigoMensagem;    // CO_MENSAGEM
    QString DescricaoMensagem; // DE_MENSAGEM

    void LiberarObjetos() override;
    void CarregarCampos() override;

protected:
    // Runs one statement; false, with Mensagem "0144", when the database refused it.
    bool Comando(const QString &sql);
    // Runs a selection and holds its result; false, with Mensagem "0144", on a database error
    // (true also without rows).
    bool Selecionar(const QString &sql);
    // "INSERT INTO tabela (NU_IDENTIFICADOR_ARQUIVO, CO_MENSAGEM, DE_MENSAGEM, colunas...) VALUES
    // (...)" with the shared columns first.
    QString Insercao(const char *tabela, const QStringList &colunas, const QStringList &valores) const;
    static QString CondicaoArquivo(const QString &identificador);
};
