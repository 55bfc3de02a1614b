/*
 * Adapts the sealing interface to the envelope functions. Selar, UltimoCodigo, ExtrairConteudo and
 * UltimoMotivo forward to CriarEnvelope, UltimoCodigoEnvelope, ExtrairConteudoEnvelope and
 * UltimoMotivoEnvelope, while ExportarTabela writes a table's selected rows through TBackup.
 * Padrao hands out a single shared instance.
 */
#include "unSelagemEnvelope.h"

#include "unEnvelope.h"
#include "unExcecoes.h"
#include "unTBackup.h"

#include <QDir>
#include <QFile>

bool TSelagemEnvelope::ExportarTabela(const QString &pasta, const QString &tabela, const QString &selecao)
{
    // An EErro thrown by the export becomes false, so callers see a failure only through the
    // return value.
    try {
        TBackup exportacao(tabela, selecao);
        const bool ok = exportacao.ExportarTabelas(pasta);
        // Only the table's file goes with the sealed file, not the backup's version line.
        QFile::remove(QDir(pasta).filePath(TBackup::NomeArquivoVersao()));
        return ok;
    } catch (const EErro &) {
        return false;
    }
}

bool TSelagemEnvelope::Selar(const QString &pasta, const QString &nomeEnvelope,
                             const QList<QPair<QString, QString>> &pares, const QStringList &componentes)
{
    return CriarEnvelope(pasta, nomeEnvelope, pares, componentes);
}

QString TSelagemEnvelope::UltimoCodigo() const
{
    return UltimoCodigoEnvelope();
}

QString TSelagemEnvelope::ExtrairConteudo(const QString &envelope, const QString &pasta)
{
    return ExtrairConteudoEnvelope(envelope, pasta);
}

QString TSelagemEnvelope::UltimoMotivo() const
{
    return UltimoMotivoEnvelope();
}

TSelagemEnvelope &TSelagemEnvelope::Padrao()
{
    // A function-local static: built on the first call, then returned as the same object on every
    // later call.
    static TSelagemEnvelope selagem;
    return selagem;
}
