/*
 * Supplies what the occurrence-table classes share: loading and clearing the three common columns,
 * running statements and selections with any EBancoDados turned into Mensagem "0144", and building
 * inserts and file conditions with the identifier quoted as SQL text.
 */
#include "unRegistroHmlgo.h"

#include "unExcecoes.h"
#include "unUtilitarios.h"

using U = TUtilitarios;

void TRegistroHmlgo::LiberarObjetos()
{
    Identificador.clear();
    CodigoMensagem.clear();
    DescricaoMensagem.clear();
}

void TRegistroHmlgo::CarregarCampos()
{
    Identificador = Texto("NU_IDENTIFICADOR_ARQUIVO");
    CodigoMensagem = Texto("CO_MENSAGEM");
    DescricaoMensagem = Texto("DE_MENSAGEM");
}

bool TRegistroHmlgo::Comando(const QString &sql)
{
    // Cleared first, so a success leaves no earlier code behind.
    Mensagem.clear();
    try {
        Banco().ExecSql(sql);
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
        return false;
    }
    return true;
}

bool TRegistroHmlgo::Selecionar(const QString &sql)
{
    Mensagem.clear();
    try {
        Abrir(sql);
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
        return false;
    }
    return true;
}

QString TRegistroHmlgo::Insercao(const char *tabela, const QStringList &colunas, const QStringList &valores) const
{
    // Shared names and values are joined in the same order, so colunas and valores must match one
    // for one. The caller's valores go in as given and must already be SQL literals.
    const QStringList todas = QStringList{QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"), QStringLiteral("CO_MENSAGEM"),
                                          QStringLiteral("DE_MENSAGEM")} +
                              colunas;
    const QStringList literais =
        QStringList{U::SqlTexto(Identificador), U::SqlTexto(CodigoMensagem), U::SqlTexto(DescricaoMensagem)} + valores;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(tabela), todas.join(QStringLiteral(", ")), literais.join(QStringLiteral(", ")));
}

QString TRegistroHmlgo::CondicaoArquivo(const QString &identificador)
{
    // The identifier is trimmed before quoting, so surrounding blanks in it do not stop a match.
    return QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SqlTexto(identificador.trimmed());
}
